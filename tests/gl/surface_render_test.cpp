// Regions with surfaces: the fabric is drawn over the surface's patches,
// shaded by their relief, and a surface region is masked by the rendered
// area alone.
#include "render_fixture.h"

#include <algorithm>

namespace rendertest {
namespace {

class SurfaceRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Lit from the front and from behind, so that either side of a patch
    // facing the viewer shows the dye's colour where it lies flat.
    auto* behind = new LLight(GL_LIGHT1);
    behind->m_crDiffuse = RGB(255, 255, 255);
    behind->m_crSpecular = RGB(0, 0, 0);
    behind->m_crAmbient = RGB(0, 0, 0);
    const float along[4] = {0, 0, -1, 0};
    for (int i = 0; i < 4; ++i) behind->m_fPosition[i] = along[i];
    m_env.m_aLights.Add(behind);
  }

  // A surface over (10, 10) ... (86, 70), attached to rgn; with a raised
  // middle, a 3 x 3 grid whose middle knot stands `raise` units high.
  LSurface* SurfaceOn(LRgn* rgn, double raise) {
    LSurface* s = AttachSurface(rgn, LPoint(10, 10), LPoint(86, 70));
    if (raise != 0) {
      s->InsertRow(1, 0.5);
      s->InsertCol(1, 0.5);
      s->Knot(1, 1)->z = raise;
      s->SetDirty(1);
    }
    return s;
  }

  // The lowest and highest red value over the surface's inner part.
  std::pair<int, int> RedRange() const {
    int lo = 255, hi = 0;
    for (int y = 14; y < 66; y += 2)
      for (int x = 14; x < 82; x += 2) {
        lo = std::min(lo, WindowAt(x, y).r);
        hi = std::max(hi, WindowAt(x, y).r);
      }
    return {lo, hi};
  }
};

TEST_F(SurfaceRender, FlatSurfaceShowsTheDyeEvenly) {
  SurfaceOn(SquareRegion(m_layer, 10, 10, 86, 70, kRed), 0);
  RenderWindow(m_layer);
  EXPECT_TRUE(Near(WindowAt(48, 40), RgbOf(kRed), 3)) << WindowAt(48, 40);
  const auto [lo, hi] = RedRange();
  EXPECT_LE(hi - lo, 3);
  EXPECT_EQ(WindowAt(5, 5), RgbOf(kPaper));
}

TEST_F(SurfaceRender, RaisedKnotShowsItsRelief) {
  SurfaceOn(SquareRegion(m_layer, 10, 10, 86, 70, kRed), 40);
  RenderWindow(m_layer);
  const auto [lo, hi] = RedRange();
  EXPECT_GT(hi - lo, 40) << "red from " << lo << " to " << hi;
  // Still within the region's outline.
  EXPECT_EQ(WindowAt(5, 40), RgbOf(kPaper));
  EXPECT_EQ(WindowAt(90, 40), RgbOf(kPaper));
}

// A surface region's mask is the rendered area: its patches show wherever
// they fall inside it, and nowhere else.
TEST_F(SurfaceRender, SurfaceRegionIsMaskedByTheRenderedArea) {
  auto* rgn = new LRgn(&m_layer, kRgnSurface);
  rgn->AddBorderLine(quorl::test::Curve(m_layer, quorl::test::Node(m_layer, 10, 10),
                                        quorl::test::Node(m_layer, 86, 10)));
  FirstDye(*rgn).m_crColor = kRed;
  SurfaceOn(rgn, 0);

  RenderWindow(m_layer);
  EXPECT_TRUE(Near(WindowAt(20, 20), RgbOf(kRed), 3)) << WindowAt(20, 20);
  EXPECT_TRUE(Near(WindowAt(70, 60), RgbOf(kRed), 3)) << WindowAt(70, 60);

  Canvas target(m_screenW, m_screenH);
  RenderInto(target, m_layer, RECT{0, 0, 40, 40});
  EXPECT_TRUE(Near(RgbOf(target.At(20, 20)), RgbOf(kRed), 3)) << RgbOf(target.At(20, 20));
  EXPECT_TRUE(Near(RgbOf(target.At(38, 38)), RgbOf(kRed), 3)) << RgbOf(target.At(38, 38));
  EXPECT_EQ(RgbOf(target.At(42, 20)), RgbOf(kPaper));
  EXPECT_EQ(RgbOf(target.At(20, 42)), RgbOf(kPaper));
  EXPECT_EQ(RgbOf(target.At(70, 60)), RgbOf(kPaper));
}

// A flat region drawn after a raised surface faces the viewer all the
// same: the surface's last normal does not carry over to it.
TEST_F(SurfaceRender, FlatRegionAfterARaisedSurfaceShowsItsColour) {
  SurfaceOn(SquareRegion(m_layer, 10, 10, 86, 70, kRed), 40);
  SquareRegion(m_layer, 2, 72, 30, 78, kBlue);
  RenderWindow(m_layer);
  EXPECT_TRUE(Near(WindowAt(16, 75), RgbOf(kBlue), kLitTolerance)) << WindowAt(16, 75);
}

}  // namespace
}  // namespace rendertest
