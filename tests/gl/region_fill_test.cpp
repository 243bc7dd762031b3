// A region's plain colour fills exactly its outline, convex or concave;
// the background layer's regions are cut out of it where that layer shows
// them; dyes blend pass over pass; the stencil mask is the tessellator's.
#include "render_fixture.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <string>

namespace rendertest {
namespace {

// Whether (x, y) lies inside the polygon by the even-odd rule.
bool InsidePolygon(const std::vector<LPoint>& poly, double x, double y) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const LPoint& a = poly[i];
    const LPoint& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

double DistanceToOutline(const std::vector<LPoint>& poly, double x, double y) {
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double dx = poly[j].x - poly[i].x, dy = poly[j].y - poly[i].y;
    const double t =
        std::clamp(((x - poly[i].x) * dx + (y - poly[i].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(x - poly[i].x - t * dx, y - poly[i].y - t * dy));
  }
  return best;
}

struct ShapeCase {
  const char* name;
  std::vector<LPoint> outline;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class RegionFill : public RenderTest, public ::testing::WithParamInterface<ShapeCase> {};

// At scale 1 from the window's corner, drawing units are pixels: every
// pixel whose centre lies more than a pixel from the outline shows the
// dye's colour inside and the untouched paper outside.
TEST_P(RegionFill, ColoursExactlyTheInsideOfItsOutline) {
  const std::vector<LPoint>& outline = GetParam().outline;
  PolygonRegion(m_layer, outline, kRed);
  RenderWindow(m_layer);
  int inside = 0;
  for (int y = 0; y < m_windowH; ++y) {
    for (int x = 0; x < m_windowW; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      if (DistanceToOutline(outline, cx, cy) <= 1.0) continue;
      const bool in = InsidePolygon(outline, cx, cy);
      inside += in;
      const Rgb want = RgbOf(in ? kRed : kPaper);
      ASSERT_TRUE(Near(WindowAt(x, y), want, kLitTolerance))
          << "pixel (" << x << ", " << y << ") " << (in ? "inside" : "outside") << ": "
          << WindowAt(x, y) << " wanted " << want;
    }
  }
  EXPECT_GT(inside, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RegionFill,
    ::testing::Values(ShapeCase{"Rectangle", {{10, 8}, {70, 8}, {70, 50}, {10, 50}}},
                      ShapeCase{"Triangle", {{5, 70}, {48, 4}, {90, 60}}},
                      // An L with a notch: the tessellator must leave the notch empty.
                      ShapeCase{"ConcaveL",
                                {{8, 6}, {30, 6}, {30, 50}, {80, 50}, {80, 72}, {8, 72}}},
                      // A star's inner corners point inwards.
                      ShapeCase{"ConcaveStar",
                                {{48, 4},
                                 {56, 30},
                                 {88, 32},
                                 {62, 48},
                                 {72, 76},
                                 {48, 58},
                                 {24, 76},
                                 {34, 48},
                                 {8, 32},
                                 {40, 30}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

class BackgroundHoles : public RenderTest {};

TEST_F(BackgroundHoles, RegionInsideABackgroundRegionDrawsNothing) {
  LLayer background;
  SquareRegion(background, 0, 0, 90, 70, kBlue);
  AfxTellDllBkgndLayer(&background);
  SquareRegion(m_layer, 20, 20, 60, 50, kRed);
  RenderWindow(m_layer);
  for (int y = 0; y < m_windowH; ++y)
    for (int x = 0; x < m_windowW; ++x) ASSERT_EQ(WindowAt(x, y), RgbOf(kPaper)) << x << ", " << y;
}

// The background region covers x 0 ... 30 of its layer, the region x
// 0 ... 60 of its own. In the window each layer's offset moves its drawing,
// so the cut lies the layers' offsets apart from the region; into a device
// context no offset moves anything, so the cut lies at the background
// region's own coordinates whatever the offsets.
enum class Target { kWindow, kDC };

struct OffsetCase {
  Target target;
  int bgOffset;
  int layerOffset;
  int firstShownX;  // the region shows from here to its right end
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << (c.target == Target::kWindow ? "window" : "DC") << ", background offset " << c.bgOffset
      << ", layer offset " << c.layerOffset << ", shown from x " << c.firstShownX;
}

class BackgroundHoleOffsets : public RenderTest,
                              public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(BackgroundHoleOffsets, CutWhereTheBackgroundLayerShowsItsRegion) {
  const OffsetCase& c = GetParam();
  LLayer background;
  background.m_ptOffset = CPoint(c.bgOffset, 0);
  SquareRegion(background, 0, 0, 30, 80, kBlue);
  AfxTellDllBkgndLayer(&background);
  m_layer.m_ptOffset = CPoint(c.layerOffset, 0);
  SquareRegion(m_layer, 0, 10, 60, 40, kRed);
  Canvas target(m_screenW, m_screenH, kPaper);
  int left = 0;  // where the region's left edge lands
  if (c.target == Target::kWindow) {
    RenderWindow(m_layer);
    left = c.layerOffset;
  } else {
    RenderInto(target, m_layer, RECT{0, 0, m_screenW, m_screenH});
  }
  for (int x = left + 1; x < left + 59; ++x) {
    if (std::abs(x - c.firstShownX) <= 1) continue;
    const Rgb got = c.target == Target::kWindow ? WindowAt(x, 25) : RgbOf(target.At(x, 25));
    EXPECT_TRUE(Near(got, RgbOf(x > c.firstShownX ? kRed : kPaper), kLitTolerance))
        << "x " << x << ": " << got;
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, BackgroundHoleOffsets,
                         ::testing::Values(OffsetCase{Target::kWindow, 0, 10, 30},
                                           OffsetCase{Target::kWindow, 10, 10, 40},
                                           OffsetCase{Target::kWindow, -5, 10, 25},
                                           OffsetCase{Target::kDC, 0, 0, 30},
                                           OffsetCase{Target::kDC, 25, 0, 30},
                                           OffsetCase{Target::kDC, 0, -15, 30},
                                           OffsetCase{Target::kDC, 10, 10, 30}));

class DyePasses : public RenderTest {};

// The second pass is drawn over the first with its transparency: half of
// each colour.
TEST_F(DyePasses, SecondDyeAtHalfTransparencyBlendsHalfOverTheFirst) {
  LRgn* rgn = SquareRegion(m_layer, 10, 10, 80, 70, kRed);
  auto* second = new LDye;
  second->m_crColor = kBlue;
  second->m_dTransparency = 0.5;
  rgn->m_pTexture->Add(second);
  RenderWindow(m_layer);
  const Rgb red = RgbOf(kRed), blue = RgbOf(kBlue);
  const Rgb half{(red.r + blue.r) / 2, (red.g + blue.g) / 2, (red.b + blue.b) / 2};
  EXPECT_TRUE(Near(WindowAt(40, 40), half, 3)) << WindowAt(40, 40) << " wanted " << half;
  EXPECT_EQ(WindowAt(5, 5), RgbOf(kPaper));
}

TEST_F(DyePasses, OpaqueSecondDyeCoversTheFirst) {
  LRgn* rgn = SquareRegion(m_layer, 10, 10, 80, 70, kRed);
  auto* second = new LDye;
  second->m_crColor = kBlue;
  rgn->m_pTexture->Add(second);
  RenderWindow(m_layer);
  EXPECT_TRUE(Near(WindowAt(40, 40), RgbOf(kBlue), kLitTolerance)) << WindowAt(40, 40);
}

TEST_F(DyePasses, RegionWithoutTextureDrawsNothing) {
  LRgn* rgn = SquareRegion(m_layer, 10, 10, 80, 70, kRed);
  rgn->SetTexture(nullptr);
  RenderWindow(m_layer);
  EXPECT_EQ(WindowAt(40, 40), RgbOf(kPaper));
}

// Rendering fills the border as it is: after a node moved, whether or not
// the region was marked for a rebuild (the outline is sampled afresh, so
// that it always matches the border's curves), and again after it moved
// back.
class EditedOutline : public RenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditedOutline, FollowsTheBorder) {
  LRgn* rgn = SquareRegion(m_layer, 10, 10, 40, 40, kRed);
  LPoint* corner = rgn->m_aBorder[0]->m_pEnd;  // (40, 10)
  const auto render = [&] {
    FillDC(m_dc, 0, 0, m_windowW, m_windowH, kPaper);
    if (GetParam()) rgn->SetDirty(1);
    RenderWindow(m_layer);
  };
  render();
  EXPECT_EQ(WindowAt(60, 12), RgbOf(kPaper));
  corner->x = 80;
  render();
  EXPECT_TRUE(Near(WindowAt(60, 12), RgbOf(kRed), kLitTolerance)) << WindowAt(60, 12);
  corner->x = 40;
  render();
  EXPECT_EQ(WindowAt(60, 12), RgbOf(kPaper));
  EXPECT_TRUE(Near(WindowAt(25, 25), RgbOf(kRed), kLitTolerance)) << WindowAt(25, 25);
}

INSTANTIATE_TEST_SUITE_P(MarkedOrNot, EditedOutline, ::testing::Bool());

// The stencil mask that rendering leaves is the one the tessellator's own
// drawing of the sampled outline gives (every primitive as it comes, by
// the odd winding rule), less the background regions drawn the same way:
// for concave, self-crossing and curved outlines, with and without a hole.
struct MaskCase {
  const char* name;
  std::vector<LPoint> outline;
  bool curved;  // every other side a Bezier bowing outwards
  bool hole;    // a background region over part of it
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class StencilMask : public RenderTest, public ::testing::WithParamInterface<MaskCase> {
 protected:
  SIZE WindowSize() const override { return {120, 100}; }

  std::vector<GLubyte> Stencil() const {
    std::vector<GLubyte> bits(static_cast<size_t>(m_windowW) * m_windowH);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_windowW, m_windowH, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, bits.data());
    return bits;
  }
};

// The tessellator's primitives straight into OpenGL, for the vertices of
// one outline; the vertices made at crossings live in made.
void GLAPIENTRY DrawBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY DrawVertex(void* v) { glVertex3dv(static_cast<const GLdouble*>(v)); }
void GLAPIENTRY DrawEnd() { glEnd(); }
void GLAPIENTRY DrawCombine(const GLdouble coords[3], void* /*neighbours*/[4],
                            const GLfloat /*weights*/[4], void** out, void* made) {
  auto& list = *static_cast<std::deque<std::array<GLdouble, 3>>*>(made);
  list.push_back({coords[0], coords[1], coords[2]});
  *out = list.back().data();
}

void DrawOutlineAsTessellated(LRgn& rgn) {
  ASSERT_NE(rgn.m_pPolyPt, nullptr);
  std::deque<std::array<GLdouble, 3>> made;
  GLUtesselator* tess = gluNewTess();
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(DrawBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(DrawVertex));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(DrawEnd));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(DrawCombine));
  gluTessBeginPolygon(tess, &made);
  gluTessBeginContour(tess);
  for (int i = 0; i < rgn.m_aBorder.GetSize() * kRgnSamplesPerCurve; ++i)
    gluTessVertex(tess, rgn.m_pPolyPt + 3 * i, rgn.m_pPolyPt + 3 * i);
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
}

TEST_P(StencilMask, IsTheTessellatorsDrawingOfTheOutline) {
  const MaskCase& c = GetParam();
  LLayer background;
  LRgn* hole = nullptr;
  if (c.hole) {
    hole = SquareRegion(background, 50, 30, 110, 60, kBlue);
    AfxTellDllBkgndLayer(&background);
  }
  std::vector<LPoint*> nodes;
  for (const LPoint& p : c.outline) nodes.push_back(quorl::test::Node(m_layer, p.x, p.y));
  std::vector<LCurve*> sides;
  for (size_t i = 0; i < nodes.size(); ++i) {
    LPoint* a = nodes[i];
    LPoint* b = nodes[(i + 1) % nodes.size()];
    const bool bows = c.curved && i % 2 == 1;
    const LSize normal((b->y - a->y) / 3, (a->x - b->x) / 3, 0);
    sides.push_back(quorl::test::Curve(m_layer, a, b, bows ? 2 : 0,
                                       LSize((b->x - a->x) / 3, (b->y - a->y) / 3, 0) + normal,
                                       LSize((a->x - b->x) / 3, (a->y - b->y) / 3, 0) + normal));
  }
  auto* rgn = new LRgn(&m_layer, kRgnClosed);
  rgn->AddBorderLine(sides[0]);
  rgn->Build();

  m_layer.SetOpenGLDC();
  glClear(GL_STENCIL_BUFFER_BIT);
  RenderWindow(m_layer);
  const std::vector<GLubyte> rendered = Stencil();

  glPushMatrix();
  glLoadIdentity();
  glTranslated(0, m_windowH, -500);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NEVER, 1, 1);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  DrawOutlineAsTessellated(*rgn);
  if (hole) {
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    DrawOutlineAsTessellated(*hole);
  }
  glPopMatrix();
  const std::vector<GLubyte> reference = Stencil();

  size_t inside = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    ASSERT_EQ(rendered[i] & 1, reference[i] & 1)
        << "pixel " << i % m_windowW << ", " << m_windowH - 1 - i / m_windowW << " from the top";
    inside += reference[i] & 1;
  }
  EXPECT_GT(inside, 200u);  // the mask is there to compare
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, StencilMask,
    ::testing::Values(
        MaskCase{"Arrow",
                 {{10, 40}, {60, 10}, {60, 30}, {110, 30}, {110, 50}, {60, 50}, {60, 90}},
                 false,
                 false},
        MaskCase{"CrossingStar", {{60, 5}, {90, 95}, {10, 35}, {110, 35}, {30, 95}}, false, true},
        MaskCase{"CurvedHexagon",
                 {{60, 15}, {95, 30}, {95, 70}, {60, 85}, {25, 70}, {25, 30}},
                 true,
                 true}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
