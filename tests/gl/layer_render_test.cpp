// Layer rendering: where the drawing lands in the window and in a DC, the
// DC path composed over the DC's picture, the flags, curves, text blocks
// over the result, the default lighting, deep zoom, and one region on its
// own.
#include <quorl/model/LCurve.h>
#include <quorl/model/LTextBlock.h>

#include "render_fixture.h"

#include <string>

namespace rendertest {
namespace {

// A straight curve of the layer from (x0, y) to (x1, y), black, at alpha.
LCurve* Stroke(LLayer& layer, double x0, double x1, double y, double alpha) {
  LCurve* c =
      quorl::test::Curve(layer, quorl::test::Node(layer, x0, y), quorl::test::Node(layer, x1, y));
  c->m_crColor = RGB(0, 0, 0);
  c->m_dAlpha = alpha;
  return c;
}

LTextBlock* Text(LLayer& layer, double left, double top, COLORREF colour) {
  return rendertest::AddTextBlock(layer, "HH", 20, colour, left, top);
}

// How many pixels of the rectangle are near colour c, by read.
template <class Read>
int CountNear(Read read, const RECT& r, COLORREF c, int tol) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += Near(read(x, y), RgbOf(c), tol);
  return n;
}

class Mapping : public RenderTest {
 protected:
  SIZE WindowSize() const override { return {160, 240}; }
  SIZE ScreenSize() const override { return {200, 260}; }
};

struct MappingCase {
  CPoint offset;
  CPoint origin, tenFive;  // where drawing points (0, 0) and (10, 5) land
};

void PrintTo(const MappingCase& c, std::ostream* os) {
  *os << "layer offset (" << c.offset.x << ", " << c.offset.y << ")";
}

class WindowMapping : public Mapping, public ::testing::WithParamInterface<MappingCase> {};

// ptOrg (100, 200) and 2 pixels per unit: the drawing's origin lands at
// ptOrg, and the layer's offset moves it by offset x 2 pixels.
TEST_P(WindowMapping, PlacesTheDrawingAtTheOriginScaled) {
  m_layer.m_ptOffset = GetParam().offset;
  SquareRegion(m_layer, -1, -1, 1, 1, kRed);
  SquareRegion(m_layer, 9, 4, 11, 6, kBlue);
  RenderWindow(m_layer, 3, CPoint(100, 200), 2);
  for (const auto& [at, colour] :
       {std::pair{GetParam().origin, kRed}, std::pair{GetParam().tenFive, kBlue}}) {
    // A 4 x 4 pixel square from at - 2 to at + 2.
    for (int dy = -2; dy < 2; ++dy)
      for (int dx = -2; dx < 2; ++dx)
        EXPECT_TRUE(Near(WindowAt(at.x + dx, at.y + dy), RgbOf(colour), kLitTolerance))
            << at.x + dx << ", " << at.y + dy;
    EXPECT_EQ(WindowAt(at.x - 3, at.y), RgbOf(kPaper));
    EXPECT_EQ(WindowAt(at.x + 2, at.y), RgbOf(kPaper));
    EXPECT_EQ(WindowAt(at.x, at.y - 3), RgbOf(kPaper));
    EXPECT_EQ(WindowAt(at.x, at.y + 2), RgbOf(kPaper));
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, WindowMapping,
                         ::testing::Values(MappingCase{{0, 0}, {100, 200}, {120, 210}},
                                           MappingCase{{5, -3}, {110, 194}, {130, 204}}));

// With a DC, the top-left corner of the rectangle lands on the DC's
// top-left pixel, scaled.
TEST_F(Mapping, DcPathPutsTheRectanglesCornerAtTheTopLeft) {
  SquareRegion(m_layer, 10, 20, 14, 24, kRed);
  Canvas target(m_screenW, m_screenH);
  RenderInto(target, m_layer, RECT{10, 20, 60, 60}, 2);
  EXPECT_EQ(CountNear([&](int x, int y) { return RgbOf(target.At(x, y)); }, RECT{0, 0, 8, 8}, kRed,
                      kLitTolerance),
            64);
  EXPECT_EQ(RgbOf(target.At(8, 4)), RgbOf(kPaper));
  EXPECT_EQ(RgbOf(target.At(4, 8)), RgbOf(kPaper));
  // The window is not the target.
  EXPECT_EQ(WindowAt(1, 1), RgbOf(kPaper));
}

class DcPath : public RenderTest {};

// Everything but the region keeps the DC's picture, across the whole
// screen-sized area and whatever the rectangle's size.
TEST_F(DcPath, ComposesOverTheDCsPicture) {
  Canvas target(m_screenW, m_screenH);
  for (int band = 0; band < 6; ++band)
    FillDC(target.dc(), band * 20, 0, band * 20 + 20, m_screenH,
           RGB(40 * band, 200 - 30 * band, 90));
  std::vector<Rgb> before;
  for (int y = 0; y < m_screenH; ++y)
    for (int x = 0; x < m_screenW; ++x) before.push_back(RgbOf(target.At(x, y)));

  SquareRegion(m_layer, 30, 30, 70, 60, kRed);
  RenderInto(target, m_layer, RECT{0, 0, 5, 5});
  for (int y = 0; y < m_screenH; ++y) {
    for (int x = 0; x < m_screenW; ++x) {
      const bool in = x >= 31 && x < 69 && y >= 31 && y < 59;
      const bool edge = x >= 29 && x <= 70 && y >= 29 && y <= 60 && !in;
      if (edge) continue;
      if (in)
        ASSERT_TRUE(Near(RgbOf(target.At(x, y)), RgbOf(kRed), kLitTolerance)) << x << ", " << y;
      else
        ASSERT_EQ(RgbOf(target.At(x, y)), before[y * m_screenW + x]) << x << ", " << y;
    }
  }
}

// A target of the screen's size is rendered into directly; any other goes
// through the memory bitmap, its screen-sized area from its top-left
// corner. Both give the same picture there, and a larger target keeps
// what lies beyond that area.
TEST_F(DcPath, TargetsOfOtherSizesGiveTheScreenSizedPicture) {
  LRgn* rgn = SquareRegion(m_layer, 20, 15, 200, 90, kRed);
  PaintPattern(FirstDye(*rgn), 4, 4,
               [](int x, int y) { return (x + y) % 2 ? kBlue : RGB(250, 220, 30); });
  Canvas screen(m_screenW, m_screenH, kPaper);
  RenderInto(screen, m_layer, RECT{0, 0, 5, 5});
  int drawn = 0;
  for (int y = 0; y < m_screenH; ++y)
    for (int x = 0; x < m_screenW; ++x) drawn += screen.At(x, y) != kPaper;
  ASSERT_GT(drawn, 5000) << "the patterned region fills most of the screen";
  const struct {
    int w, h;
  } sizes[] = {{m_screenW + 30, m_screenH + 20}, {m_screenW - 40, m_screenH - 30}};
  for (const auto& size : sizes) {
    Canvas other(size.w, size.h, kPaper);
    RenderInto(other, m_layer, RECT{0, 0, 5, 5});
    int differing = 0, beyond = 0;
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) {
        if (x < m_screenW && y < m_screenH)
          differing += other.At(x, y) != screen.At(x, y);
        else
          beyond += other.At(x, y) != kPaper;
      }
    EXPECT_EQ(differing, 0) << size.w << " x " << size.h;
    EXPECT_EQ(beyond, 0) << size.w << " x " << size.h << ": only the screen-sized area is rendered";
  }
}

// Flags 2 draw the regions, 1 the curves; text blocks come whatever the
// flags say.
struct FlagCase {
  UINT flags;
  bool region, curve;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << "flags " << c.flags; }

class Flags : public RenderTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(Flags, ChooseRegionsAndCurvesAndAlwaysText) {
  SquareRegion(m_layer, 10, 10, 40, 40, kRed);
  Stroke(m_layer, 5, 90, 60.5, 0.5);
  const LTextBlock* text = Text(m_layer, 50, 5, kBlue);
  RenderWindow(m_layer, GetParam().flags);
  EXPECT_EQ(Near(WindowAt(25, 25), RgbOf(kRed), kLitTolerance), GetParam().region)
      << WindowAt(25, 25);
  EXPECT_EQ(WindowAt(45, 60) != RgbOf(kPaper), GetParam().curve) << WindowAt(45, 60);
  const RECT box{int(text->m_rcBound.left), int(text->m_rcBound.top), int(text->m_rcBound.right),
                 int(text->m_rcBound.bottom)};
  EXPECT_GT(CountNear([&](int x, int y) { return WindowAt(x, y); }, box, kBlue, 40), 10);
}

INSTANTIATE_TEST_SUITE_P(Each, Flags,
                         ::testing::Values(FlagCase{0, false, false}, FlagCase{1, false, true},
                                           FlagCase{2, true, false}, FlagCase{3, true, true}));

// A curve at alpha a is blended over the paper; alpha 1.0 leaves it out.
struct AlphaCase {
  double alpha;
  int grey;  // expected value of each channel
};

void PrintTo(const AlphaCase& c, std::ostream* os) { *os << "alpha " << c.alpha; }

class CurveAlpha : public RenderTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(CurveAlpha, BlendsTheCurveOverThePicture) {
  Stroke(m_layer, 10, 80, 30.5, GetParam().alpha);
  RenderWindow(m_layer, 1);
  const int g = GetParam().grey;
  for (int x = 12; x < 78; x += 11)
    EXPECT_TRUE(Near(WindowAt(x, 30), Rgb{g, g, g}, 2)) << x << ": " << WindowAt(x, 30);
  EXPECT_EQ(WindowAt(40, 28), RgbOf(kPaper));
  EXPECT_EQ(WindowAt(40, 32), RgbOf(kPaper));
}

INSTANTIATE_TEST_SUITE_P(Alphas, CurveAlpha,
                         ::testing::Values(AlphaCase{0.5, 128}, AlphaCase{0.25, 191},
                                           AlphaCase{1.0, 255}));

class TextBlocks : public RenderTest {};

TEST_F(TextBlocks, AreDrawnOverTheRenderingInTheWindowAndInADC) {
  SquareRegion(m_layer, 0, 0, 96, 80, kRed);
  const LTextBlock* text = Text(m_layer, 20, 20, kBlue);
  const RECT box{int(text->m_rcBound.left), int(text->m_rcBound.top), int(text->m_rcBound.right),
                 int(text->m_rcBound.bottom)};
  RenderWindow(m_layer);
  EXPECT_GT(CountNear([&](int x, int y) { return WindowAt(x, y); }, box, kBlue, 40), 10);
  EXPECT_GT(CountNear([&](int x, int y) { return WindowAt(x, y); }, box, kRed, kLitTolerance), 10);

  Canvas target(m_screenW, m_screenH);
  RenderInto(target, m_layer, RECT{0, 0, 0, 0});
  EXPECT_GT(CountNear([&](int x, int y) { return RgbOf(target.At(x, y)); }, box, kBlue, 40), 10);
  EXPECT_GT(
      CountNear([&](int x, int y) { return RgbOf(target.At(x, y)); }, box, kRed, kLitTolerance),
      10);
}

class Lighting : public RenderTest {};

// A host that has told no environment gets the default lights.
TEST_F(Lighting, WithoutAToldEnvironmentTheDefaultLightsShine) {
  SquareRegion(m_layer, 10, 10, 80, 70, kRed);
  LEnviroment defaults;
  AfxTellDllEnviroment(&defaults);
  RenderWindow(m_layer);
  const Rgb lit = WindowAt(40, 40);
  EXPECT_NE(lit, RgbOf(kPaper));

  FillDC(m_dc, 0, 0, m_windowW, m_windowH, kPaper);
  AfxTellDllEnviroment(nullptr);
  RenderWindow(m_layer);
  EXPECT_EQ(WindowAt(40, 40), lit);
}

// Zoomed in far, the outlines' plane (z -8000) and the curves' plane
// (+8000) lie beyond the projection's depth range; they still render.
TEST_F(Lighting, DeepZoomKeepsOutlinesAndCurves) {
  SquareRegion(m_layer, 1, 1, 4, 4, kRed);
  Stroke(m_layer, 0.5, 5.5, 2.03125, 0.5);  // row 32 at 16 pixels per unit
  RenderWindow(m_layer, 3, CPoint(0, 0), 16);
  EXPECT_TRUE(Near(WindowAt(40, 50), RgbOf(kRed), kLitTolerance)) << WindowAt(40, 50);
  EXPECT_NE(WindowAt(40, 32), WindowAt(40, 50));
  EXPECT_EQ(WindowAt(70, 70), RgbOf(kPaper));
}

class OneRegion : public RenderTest {};

TEST_F(OneRegion, InTheWindowGoesIntoTheCurrentContext) {
  SquareRegion(m_layer, 5, 5, 30, 30, kRed);
  LRgn* second = SquareRegion(m_layer, 50, 40, 80, 70, kBlue);
  RenderWindow(m_layer, 0);  // makes the window's context current
  CPoint org(0, 0);
  m_layer.DrawRgnOpenGL(org, 1, nullptr, second, nullptr);
  EXPECT_EQ(WindowAt(15, 15), RgbOf(kPaper));
  EXPECT_TRUE(Near(WindowAt(65, 55), RgbOf(kBlue), kLitTolerance)) << WindowAt(65, 55);
}

// Into a DC, one region lands where the whole layer's rendering puts it,
// composed over the DC's picture.
TEST_F(OneRegion, IntoADCLandsWhereTheLayerPutsIt) {
  LRgn* rgn = SquareRegion(m_layer, 20, 30, 40, 45, kRed);
  const RECT area{10, 20, 70, 70};
  Canvas whole(m_screenW, m_screenH), single(m_screenW, m_screenH);
  FillDC(whole.dc(), 0, 0, 60, 100, kBlue);
  FillDC(single.dc(), 0, 0, 60, 100, kBlue);
  RenderInto(whole, m_layer, area, 2, 2);

  CDC dc;
  dc.Attach(single.dc());
  CPoint org(0, 0);
  RECT rect = area;
  m_layer.DrawRgnOpenGL(org, 2, &rect, rgn, &dc);
  dc.Detach();
  int red = 0;
  for (int y = 0; y < m_screenH; ++y) {
    for (int x = 0; x < m_screenW; ++x) {
      ASSERT_EQ(RgbOf(single.At(x, y)), RgbOf(whole.At(x, y))) << x << ", " << y;
      red += Near(RgbOf(single.At(x, y)), RgbOf(kRed), kLitTolerance);
    }
  }
  // (20, 30) ... (40, 45) at 2 pixels per unit from (10, 20): 40 x 30 pixels.
  EXPECT_EQ(red, 40 * 30);
}

}  // namespace
}  // namespace rendertest
