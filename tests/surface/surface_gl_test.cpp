// Bezier patches and the shaded surface: the control net built from a
// cell's curves, its device box, the evaluator maps it leaves in OpenGL,
// the texture coordinates spread over a grid, and a relief that the
// environment's lights shade.
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LSurface.h>

#include <support/gl_canvas.h>
#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using surftest::Col;
using surftest::MakeGrid;
using surftest::Row;

constexpr double kEps = 1e-9;

TEST(LBezierSurfaceNet, FlatCellGivesAFlatNet) {
  LSurface s;
  MakeGrid(s, 2, 2, 30, 30);
  const LBezierSurface& patch = s.m_pPatches[0];
  for (int i = 0; i < 16; ++i) EXPECT_EQ(patch.m_ptNet[i].z, 0) << i;
  // Corners, edge handles and the inner points of a translational net.
  EXPECT_POINT_EQ(patch.m_ptNet[0], LPoint(0, 0));
  EXPECT_POINT_EQ(patch.m_ptNet[3], LPoint(30, 0));
  EXPECT_POINT_EQ(patch.m_ptNet[12], LPoint(0, 30));
  EXPECT_POINT_EQ(patch.m_ptNet[15], LPoint(30, 30));
  EXPECT_POINT_NEAR(patch.m_ptNet[1], LPoint(10, 0), kEps);
  EXPECT_POINT_NEAR(patch.m_ptNet[4], LPoint(0, 10), kEps);
  EXPECT_POINT_NEAR(patch.m_ptNet[11], LPoint(30, 20), kEps);
  EXPECT_POINT_NEAR(patch.m_ptNet[5], LPoint(10, 10), kEps);
  EXPECT_POINT_NEAR(patch.m_ptNet[10], LPoint(20, 20), kEps);
}

TEST(LBezierSurfaceNet, RaisedTopHandlesRaiseTheInnerPointsBelowThem) {
  LSurface s;
  MakeGrid(s, 2, 2, 30, 30);
  Row(s, 1, 0)->m_szStartOffset.cz = 4;
  Row(s, 1, 0)->m_szEndOffset.cz = 7;
  s.Build();
  const LPoint* P = s.m_pPatches[0].m_ptNet;
  EXPECT_EQ(P[13].z - P[12].z, 4);
  EXPECT_EQ(P[14].z - P[15].z, 7);
  EXPECT_EQ(P[9].z - P[8].z, 4);
  EXPECT_EQ(P[10].z - P[11].z, 7);
  EXPECT_EQ(P[5].z, 0);
  EXPECT_EQ(P[6].z, 0);
}

TEST(LBezierSurfaceNet, DeviceBoxMeetsRectangles) {
  LBezierSurface patch;
  for (int i = 0; i < 16; ++i) patch.m_ptNet[i] = LPoint(10 + (i % 4) * 10, 20 + (i / 4) * 10);
  struct Case {
    RECT rc;
    int meets;
  };
  // The net's box is [10, 40) x [20, 50).
  const Case cases[] = {
      {{0, 0, 100, 100}, 1}, {{35, 45, 60, 60}, 1},
      {{40, 20, 60, 50}, 0},  // touches the right edge
      {{0, 0, 10, 60}, 0},    // touches the left edge
      {{0, 50, 60, 70}, 0},   // touches the bottom edge
      {{0, 0, 60, 21}, 1},
  };
  for (const Case& k : cases) {
    RECT rc = k.rc;
    EXPECT_EQ(patch.IsInRect(&rc) != 0, k.meets != 0)
        << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
  }
  // Later points truncate toward zero rather than round.
  patch.m_ptNet[5] = LPoint(9.7, 30);
  RECT left{0, 0, 10, 60};
  EXPECT_NE(patch.IsInRect(&left), 0);
}

class PatchGl : public GlCanvasTest {
 protected:
  // Renders s lit by a new environment, over drawing x and y in [-5, 45],
  // with a grey material dark enough not to saturate, and returns the
  // brightness of the pixels at drawing y between x = 2 and x = 38.
  std::vector<int> ShadedRow(LSurface& s, double y) {
    const double lo = -5, hi = 45;
    DrawingProjection(lo, lo, hi, hi);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1}, diffuse[] = {0.5f, 0.5f, 0.5f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    LEnviroment env;
    env.OpenEnviroment();
    s.DrawOpenGL(CPoint(0, 0), 0, 0, 0, nullptr);
    glFlush();
    auto pixel = [&](double v) { return int((v - lo) / (hi - lo) * kSize); };
    std::vector<int> row;
    for (int px = pixel(2); px <= pixel(38); ++px) row.push_back(PixelAt(px, pixel(y)).Sum());
    return row;
  }
};

TEST_F(PatchGl, VertexMapIsTheNetWithYNegated) {
  LBezierSurface patch;
  for (int i = 0; i < 16; ++i) patch.m_ptNet[i] = LPoint(i, 10, 100 + i);
  const LPoint tex[4] = {LPoint(0, 0), LPoint(1, 0), LPoint(1, 1), LPoint(0, 1)};
  patch.DrawOpenGL(tex);
  EXPECT_TRUE(glIsEnabled(GL_MAP2_VERTEX_3));
  EXPECT_TRUE(glIsEnabled(GL_MAP2_TEXTURE_COORD_2));
  std::array<GLint, 2> order{};
  glGetMapiv(GL_MAP2_VERTEX_3, GL_ORDER, order.data());
  EXPECT_EQ(order[0], 4);
  EXPECT_EQ(order[1], 4);
  std::array<GLdouble, 48> coeff{};
  glGetMapdv(GL_MAP2_VERTEX_3, GL_COEFF, coeff.data());
  // Control point (u index a, v index b) is net point P[4a + b]: u walks
  // the net's rows, v its columns.
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const GLdouble* p = &coeff[size_t(3 * (4 * a + b))];
      const int net = 4 * a + b;
      EXPECT_EQ(p[0], net) << a << "," << b;
      EXPECT_EQ(p[1], -10) << a << "," << b;
      EXPECT_EQ(p[2], 100 + net) << a << "," << b;
    }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The corners of the texture map left by the last patch drawn, in the
// order bottom-left, bottom-right, top-right, top-left.
std::array<LPoint, 4> LastTextureCorners() {
  std::array<GLdouble, 8> c{};
  glGetMapdv(GL_MAP2_TEXTURE_COORD_2, GL_COEFF, c.data());
  // (u, v) = (0, 0), (0, 1), (1, 1), (1, 0): u runs up, v to the right.
  auto at = [&](int u, int v) {
    return LPoint(c[size_t(2 * (2 * u + v))], c[size_t(2 * (2 * u + v) + 1)], 0);
  };
  return {at(0, 0), at(0, 1), at(1, 1), at(1, 0)};
}

TEST_F(PatchGl, ZeroTileStretchesOneTileOverTheSurface) {
  for (CPoint origin : {CPoint(0, 0), CPoint(-300, 77)}) {
    LSurface s;
    s.Create(LPoint(5, 6, 0), LPoint(40, 6, 0), LPoint(5, 30, 0), LPoint(40, 30, 3));
    s.DrawOpenGL(origin, 0, 0, 0, nullptr);
    const std::array<LPoint, 4> tex = LastTextureCorners();
    const LPoint want[4] = {LPoint(0, 0), LPoint(1, 0), LPoint(1, 1), LPoint(0, 1)};
    for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(tex[size_t(i)], want[i], 1e-12) << "corner " << i;
  }
}

TEST_F(PatchGl, TextureAnglesTurnTheCoordinatesBack) {
  LSurface s;
  s.Create(LPoint(0, 0), LPoint(10, 0), LPoint(0, 10), LPoint(10, 10));
  const double quarter = std::acos(-1.0) / 2;
  s.DrawOpenGL(CPoint(0, 0), 0, 0, quarter, nullptr);
  const std::array<LPoint, 4> tex = LastTextureCorners();
  EXPECT_POINT_NEAR(tex[0], LPoint(0, 0), 1e-12)
      << "the turn is about the origin knot's coordinate";
  // Each corner turned a quarter the opposite way to the texture.
  const LPoint plain[4] = {LPoint(0, 0), LPoint(1, 0), LPoint(1, 1), LPoint(0, 1)};
  for (int i = 1; i < 4; ++i)
    EXPECT_POINT_NEAR(tex[size_t(i)], plain[i].Rotation(LPoint(0, 0), -quarter), 1e-12) << i;
  EXPECT_NEAR(tex[1].x, 0, 1e-12);
  EXPECT_NEAR(std::fabs(tex[1].y), 1, 1e-12);
}

// A texture of two texels, red then green along s, repeating: the colour
// at a pixel tells which half of a tile falls on it.
GLuint TwoTexelTexture() {
  const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255};
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  return tex;
}

TEST_F(PatchGl, PatchColumnsTakeTextureInProportionToTheirWidths) {
  // Knots at x = 0, 10, 30 over y 0 ... 32: patch widths 10 and 20.
  LSurface s;
  MakeGrid(s, 2, 2, 10, 32);
  s.InsertCol(1, 0.5);
  for (int r = 0; r < 2; ++r) {
    *s.Knot(r, 1) = LPoint(10, 32 * r);
    *s.Knot(r, 2) = LPoint(30, 32 * r);
  }
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 2; ++k) {
      LCurve* c = Row(s, r, k);
      c->m_szStartOffset = (*c->m_pEnd - *c->m_pStart) * (1.0 / 3);
      c->m_szEndOffset = (*c->m_pStart - *c->m_pEnd) * (1.0 / 3);
    }
  s.SetDirty(1);
  DrawingProjection(0, 0, 32, 32);
  TwoTexelTexture();
  s.DrawOpenGL(CPoint(0, 0), 10, 10, 0, nullptr);
  glFlush();
  ASSERT_EQ(s.IsDirty(), 0) << "drawing rebuilt the patches";
  EXPECT_NEAR(s.m_pColWidth[0], 10, 1e-6);
  EXPECT_NEAR(s.m_pColWidth[1], 20, 1e-6);
  // Two pixels a drawing unit: s = x / 10, so the colour changes every 5
  // units: red on [0, 5), green on [5, 10), red on [10, 15) ...
  const Rgb red{255, 0, 0}, green{0, 255, 0};
  const double xs[] = {2.5, 7.5, 12.5, 17.5, 22.5, 27.5};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(PixelAt(int(xs[i] * 2), 32), i % 2 ? green : red) << "x = " << xs[i];
  // The last patch's map runs from s = 1 to s = 3.
  const std::array<LPoint, 4> tex = LastTextureCorners();
  EXPECT_NEAR(tex[0].x, 1, 1e-9);
  EXPECT_NEAR(tex[1].x, 3, 1e-9);
}

TEST_F(PatchGl, TextureOriginAndTileHeight) {
  LSurface s;
  s.Create(LPoint(30, 20), LPoint(40, 20), LPoint(30, 60), LPoint(40, 60));
  s.DrawOpenGL(CPoint(10, 0), 5, 8, 0, nullptr);
  const std::array<LPoint, 4> tex = LastTextureCorners();
  // ptOrg (10, 0) is texture (0, 0): the origin knot (30, 20) lies at
  // (20 / 5, 20 / 8); the cell is 10 / 5 wide and 40 / 8 high.
  EXPECT_POINT_NEAR(tex[0], LPoint(4, 2.5), 1e-6);
  EXPECT_POINT_NEAR(tex[2], LPoint(6, 7.5), 1e-6);
}

TEST_F(PatchGl, RaisedMiddleKnotIsShadedAsRelief) {
  LSurface flat;
  MakeGrid(flat, 3, 3, 20, 20);
  const std::vector<int> plain = ShadedRow(flat, 20);
  const auto [plainMin, plainMax] = std::minmax_element(plain.begin(), plain.end());
  EXPECT_GT(*plainMin, 0) << "the flat surface is drawn and lit";
  EXPECT_LE(*plainMax - *plainMin, 3) << "a flat surface is evenly lit";

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  LSurface relief;
  MakeGrid(relief, 3, 3, 20, 20);
  relief.Knot(1, 1)->z = 15;
  relief.SetDirty(1);
  const std::vector<int> shaded = ShadedRow(relief, 20);
  const auto [lo, hi] = std::minmax_element(shaded.begin(), shaded.end());
  EXPECT_GT(*lo, 0) << "every pixel across the relief is drawn";
  EXPECT_GT(*hi - *lo, 40) << "the slopes on either side of the raised knot are shaded differently";
  // The two slopes face different lights: left and right of the ridge
  // differ, and the top of the ridge differs from both.
  const size_t n = shaded.size();
  EXPECT_NE(shaded[n / 4], shaded[3 * n / 4]);
}

}  // namespace
