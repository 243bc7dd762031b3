// Values a host sets that are not finite, or finite but far beyond any
// picture: the drawing skips what it cannot place and draws the rest, on
// the software device context and through OpenGL, without undefined
// arithmetic (the sanitizer build aborts on any).
#include "render_fixture.h"

#include <quorl/geometry/LyRgnPtMapForm.h>
#include <quorl/model/LCurve.h>

#include <climits>
#include <limits>
#include <string>

namespace rendertest {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHuge = 1e308;

constexpr int kPictureW = 96, kPictureH = 80;
// The sound square and the one that is damaged, side by side.
constexpr int kSoundX = 20, kSoundY = 30, kSoundLeft = 10;

struct Damage {
  const char* name;
  // Applied to the second region (its first dye made a pattern first when
  // pattern is set) and to its layer.
  std::function<void(LRgn& damaged, LLayer& layer)> apply;
  bool pattern = false;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

LPoint& FirstCorner(LRgn& r) { return *r.m_aBorder[0]->m_pStart; }

class HostileValues : public RenderTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // A red square that stays sound and a blue one that takes the damage.
  LRgn* MakeRegions() {
    SquareRegion(m_layer, 10, 20, 30, 40, kRed);
    LRgn* damaged = SquareRegion(m_layer, 50, 20, 70, 40, kBlue);
    if (GetParam().pattern) {
      PaintPattern(FirstDye(*damaged), 2, 2,
                   [](int x, int y) { return (x + y) % 2 ? kBlue : kRed; });
    }
    GetParam().apply(*damaged, m_layer);
    damaged->SetDirty(1);
    damaged->Build();
    return damaged;
  }
};

TEST_P(HostileValues, OpenGLDrawsTheSoundRegion) {
  MakeRegions();
  Canvas picture(kPictureW, kPictureH, kPaper);
  RenderInto(picture, m_layer, RECT{0, 0, kPictureW, kPictureH});
  EXPECT_TRUE(Near(RgbOf(picture.At(kSoundX, kSoundY)), RgbOf(kRed), kLitTolerance))
      << RgbOf(picture.At(kSoundX, kSoundY));
}

TEST_P(HostileValues, SoftwareDrawingDrawsTheSoundOutline) {
  MakeRegions();
  Canvas picture(kPictureW, kPictureH, kPaper);
  CDC dc;
  dc.Attach(picture.dc());
  // The fabrics and the selection tint first: they cover the picture.
  LyRgnPtMapForm form{1.0, 0.0, 0.0};
  RECT rect{0, 0, kPictureW, kPictureH};
  CPoint origin(0, 0);
  for (int i = 0; i < m_layer.m_aRgns.GetSize(); ++i) {
    m_layer.m_aRgns[i]->m_pTexture->Draw(&dc, 0, &rect, &form, origin);
    m_layer.m_aRgns[i]->BlueRgn(&dc);
  }
  picture.Fill(kPaper);
  for (int i = 0; i < m_layer.m_aCurves.GetSize(); ++i) m_layer.m_aCurves[i]->Draw(&dc);
  for (int i = 0; i < m_layer.m_aRgns.GetSize(); ++i) {
    m_layer.m_aRgns[i]->DrawBorder(&dc);
    m_layer.m_aRgns[i]->DrawSelState(&dc);
  }
  dc.Detach();
  // The sound square's left side.
  EXPECT_NE(RgbOf(picture.At(kSoundLeft, kSoundY)), RgbOf(kPaper));
}

INSTANTIATE_TEST_SUITE_P(
    NotFiniteOrExtreme, HostileValues,
    ::testing::Values(
        Damage{"CornerXInfinite", [](LRgn& r, LLayer&) { FirstCorner(r).x = kInf; }},
        Damage{"BezierCornerInfinite",
               [](LRgn& r, LLayer&) {
                 for (int i = 0; i < r.m_aBorder.GetSize(); ++i) {
                   r.m_aBorder[i]->m_nStyle = 2;
                   r.m_aBorder[i]->m_szStartOffset = LSize(4, 3, 0);
                   r.m_aBorder[i]->m_szEndOffset = LSize(-3, 4, 0);
                 }
                 FirstCorner(r).x = kInf;
               }},
        Damage{"ArcCornerInfinite",
               [](LRgn& r, LLayer&) {
                 r.m_aBorder[0]->m_nStyle = 1;
                 r.m_aBorder[0]->m_szStartOffset = LSize(5, 0, 0);
                 FirstCorner(r).y = kInf;
               }},
        Damage{"CornerYMinusInfinite", [](LRgn& r, LLayer&) { FirstCorner(r).y = -kInf; }},
        Damage{"CornerNaN", [](LRgn& r, LLayer&) { FirstCorner(r).x = FirstCorner(r).y = kNaN; }},
        Damage{"CornerAt1e308",
               [](LRgn& r, LLayer&) { FirstCorner(r).x = FirstCorner(r).y = kHuge; }},
        Damage{"CornerAtMinus1e308", [](LRgn& r, LLayer&) { FirstCorner(r).x = -kHuge; }},
        Damage{"CurveOffsetNaN",
               [](LRgn& r, LLayer&) {
                 LCurve& c = *r.m_aBorder[0];
                 c.m_nStyle = 2;
                 c.m_szStartOffset = LSize(kNaN, 3, 0);
               }},
        Damage{"DyeZoomInfinite", [](LRgn& r, LLayer&) { FirstDye(r).m_dZoomX = kInf; }, true},
        Damage{"DyeZoomNaN", [](LRgn& r, LLayer&) { FirstDye(r).m_dZoomY = kNaN; }, true},
        Damage{"DyeZoomHuge",
               [](LRgn& r, LLayer&) { FirstDye(r).m_dZoomX = FirstDye(r).m_dZoomY = kHuge; }, true},
        Damage{"DyeOffsetsExtreme",
               [](LRgn& r, LLayer&) {
                 LDye& d = FirstDye(r);
                 d.m_ptOffset = CPoint(INT_MAX, INT_MIN);
                 d.m_ptOrigin = CPoint(INT_MIN, INT_MAX);
                 d.m_dZoomX = d.m_dZoomY = 3;
               },
               true}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A layer's offset places its regions in the window, and the holes of the
// background layer apart from them by the difference of the two offsets.
// At the ends of the int range the layer leaves the window; rendered into
// a DC, the holes lie beyond the int range from the regions (the sanitizer
// build aborts on any overflow).
class ExtremeLayerOffset : public RenderTest {};

TEST_F(ExtremeLayerOffset, PlacesTheLayerAndTheHolesApart) {
  SquareRegion(m_layer, 10, 20, 30, 40, kRed);
  LLayer background;
  SquareRegion(background, 0, 0, 90, 70, kBlue);
  background.m_ptOffset = CPoint(INT_MAX, INT_MAX);
  AfxTellDllBkgndLayer(&background);
  for (const CPoint offset : {CPoint(INT_MIN, INT_MIN), CPoint(INT_MAX, INT_MIN)}) {
    m_layer.m_ptOffset = offset;
    Canvas picture(kPictureW, kPictureH, kPaper);
    RenderInto(picture, m_layer, RECT{0, 0, kPictureW, kPictureH});
    FillDC(m_dc, 0, 0, m_windowW, m_windowH, kPaper);
    RenderWindow(m_layer);
    EXPECT_EQ(WindowAt(kSoundX, kSoundY), RgbOf(kPaper));
    // The selection marks are drawn at the layer's offset too.
    CDC dc;
    dc.Attach(picture.dc());
    m_layer.m_aRgns[0]->DrawSelState(&dc);
    dc.Detach();
  }
  AfxTellDllBkgndLayer(nullptr);
}

}  // namespace
}  // namespace rendertest
