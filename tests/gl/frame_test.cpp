// Layer rendering confines each region's clears and drawing to the pixels
// the region can reach. The picture must be the one that clearing the
// whole depth and stencil buffers for every region and pass gives: here
// that reference is rendered by calling each region's DrawOpenGL outside
// a layer rendering, with the layer's own set-up written out.
#include <quorl/model/LCurve.h>

#include "render_fixture.h"

#include <vector>

namespace rendertest {
namespace {

class ConfinedClears : public RenderTest {
 protected:
  SIZE WindowSize() const override { return {128, 96}; }

  // The window path of the layer's rendering at ptOrg (0, 0), scale 1,
  // with the regions drawn one by one, whole buffers cleared.
  void RenderWithWholeClears(LLayer& layer) {
    layer.SetOpenGLDC();
    glClear(GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(0, m_windowH, -500);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_LIGHTING);
    m_env.OpenEnviroment();
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < layer.m_aRgns.GetSize(); ++i) layer.m_aRgns[i]->DrawOpenGL(nullptr, 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_FLAT);
    glEnable(GL_LINE_STIPPLE);
    for (int i = 0; i < layer.m_aCurves.GetSize(); ++i) layer.m_aCurves[i]->DrawOpenGL();
    glShadeModel(GL_SMOOTH);
    glPopMatrix();
    glFlush();
  }

  std::vector<Rgb> Window() const {
    std::vector<Rgb> pixels;
    for (int y = 0; y < m_windowH; ++y)
      for (int x = 0; x < m_windowW; ++x) pixels.push_back(WindowAt(x, y));
    return pixels;
  }
};

TEST_F(ConfinedClears, GiveThePictureOfWholeClears) {
  LLayer background;
  SquareRegion(background, 60, 10, 75, 25, kBlue);
  AfxTellDllBkgndLayer(&background);

  // Surfaces rising in front of the curves' plane. The first hill's depth
  // is cleared by the passes of the regions after it, so the curve across
  // it shows; the last hill's depth stays, as the region after it draws no
  // pass, so the curve across it hides behind its top.
  const auto hill = [&](double x0, double y0, double x1, double y1) {
    LRgn* rgn = SquareRegion(m_layer, x0, y0, x1, y1, RGB(200, 120, 40));
    LSurface* s = AttachSurface(rgn, LPoint(x0, y0), LPoint(x1, y1));
    s->InsertRow(1, 0.5);
    s->InsertCol(1, 0.5);
    s->Knot(1, 1)->z = 12000;
    s->SetDirty(1);
  };
  hill(4, 4, 50, 60);

  LRgn* twoDyes = SquareRegion(m_layer, 40, 30, 100, 80, kRed);
  auto* veil = new LDye;
  veil->m_crColor = kBlue;
  veil->m_dTransparency = 0.4;
  twoDyes->m_pTexture->Add(veil);
  LRgn* patterned = PolygonRegion(m_layer, {{70, 5}, {124, 20}, {110, 60}, {80, 40}}, kPaper);
  PaintPattern(FirstDye(*patterned), 16, 16,
               [](int x, int y) { return (x + y) % 16 < 8 ? kRed : kBlue; });
  FirstDye(*patterned).m_dTransparency = 0.3;
  SquareRegion(m_layer, 104, 70, 124, 92, RGB(20, 160, 90));
  hill(60, 62, 100, 94);
  SquareRegion(m_layer, 50, 70, 110, 90, kBlue)->SetTexture(nullptr);

  for (double y : {32.5, 78.5}) {
    LCurve* across = quorl::test::Curve(m_layer, quorl::test::Node(m_layer, 2, y),
                                        quorl::test::Node(m_layer, 126, y));
    across->m_dAlpha = 0.5;
  }

  RenderWithWholeClears(m_layer);
  const std::vector<Rgb> reference = Window();
  FillDC(m_dc, 0, 0, m_windowW, m_windowH, kPaper);
  RenderWindow(m_layer);
  const std::vector<Rgb> confined = Window();
  for (size_t i = 0; i < reference.size(); ++i)
    ASSERT_EQ(confined[i], reference[i]) << "pixel " << i % m_windowW << ", " << i / m_windowW;
  // The scene shows what it is meant to: the curves over the first hill's
  // top and under the last one's, the blend, the hole.
  FillDC(m_dc, 0, 0, m_windowW, m_windowH, kPaper);
  RenderWindow(m_layer, 2);
  const auto at = [&](const std::vector<Rgb>& picture, int x, int y) {
    return picture[y * m_windowW + x];
  };
  EXPECT_NE(at(confined, 27, 32), WindowAt(27, 32));
  EXPECT_EQ(at(confined, 80, 78), WindowAt(80, 78));
  EXPECT_NE(at(confined, 110, 78), WindowAt(110, 78));
  EXPECT_NE(WindowAt(60, 50), RgbOf(kRed));
  EXPECT_EQ(WindowAt(67, 17), RgbOf(kPaper));
}

}  // namespace
}  // namespace rendertest
