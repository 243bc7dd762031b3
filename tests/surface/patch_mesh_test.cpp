// The kept mesh of the Bezier patches against OpenGL's own evaluators: the
// same lit, textured picture pixel for pixel within one level, before and
// after edits that change the nets.
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LSurface.h>

#include <support/gl_canvas.h>

#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using surftest::MakeGrid;
using surftest::Row;

class PatchMeshGl : public GlCanvasTest {
 protected:
  void SetUp() override {
    GlCanvasTest::SetUp();
    if (HasFatalFailure()) return;
    DrawingProjection(-5, -5, 65, 65);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    m_env.OpenEnviroment();
    // A checker of four texels, so that texture coordinates show.
    const GLubyte texels[] = {250, 40, 40,  255, 40,  250, 40, 255,
                              40,  40, 250, 255, 200, 200, 40, 255};
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  }
  void TearDown() override {
    if (m_texture) glDeleteTextures(1, &m_texture);
    GlCanvasTest::TearDown();
  }

  std::vector<COLORREF> Picture() {
    glFlush();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pixels.push_back(canvas().At(x, y));
    return pixels;
  }
  void Clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // The surface as the library draws it, one tile stretched over it.
  std::vector<COLORREF> Drawn(LSurface& s) {
    Clear();
    s.DrawOpenGL(CPoint(0, 0), 0, 0, 0, nullptr);
    return Picture();
  }

  // The same surface through the evaluators: each patch sets its maps
  // (with nothing written), then glEvalMesh2 draws them. The corners are
  // those of one tile stretched over the grid, the patch columns and rows
  // sharing it in proportion to their widths and heights.
  std::vector<COLORREF> Evaluated(LSurface& s) {
    Clear();
    if (s.IsDirty()) s.Build();
    const int R = s.RowsCnt(), C = s.ColsCnt();
    const double width = std::accumulate(s.m_pColWidth, s.m_pColWidth + C - 1, 0.0);
    const double height = std::accumulate(s.m_pRowHeight, s.m_pRowHeight + R - 1, 0.0);
    double t0 = 0;
    for (int j = 0; j < R - 1; ++j) {
      const double t1 = t0 + s.m_pRowHeight[j] / height;
      double s0 = 0;
      for (int k = 0; k < C - 1; ++k) {
        const double s1 = s0 + s.m_pColWidth[k] / width;
        const LPoint tex[4] = {LPoint(s0, t0), LPoint(s1, t0), LPoint(s1, t1), LPoint(s0, t1)};
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        s.m_pPatches[j * (C - 1) + k].DrawOpenGL(tex);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glEvalMesh2(GL_FILL, 0, LBezierSurface::kMeshSteps, 0, LBezierSurface::kMeshSteps);
        s0 = s1;
      }
      t0 = t1;
    }
    return Picture();
  }

  // Every channel of every pixel within one level; counts the pixels the
  // surface covers, so that an empty picture cannot pass.
  void ExpectSamePicture(LSurface& s, const std::string& what) {
    const std::vector<COLORREF> drawn = Drawn(s), evaluated = Evaluated(s);
    int covered = 0, worst = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const COLORREF a = drawn[i], b = evaluated[i];
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      covered += b != RGB(0, 0, 0);
    }
    EXPECT_LE(worst, 1) << what;
    EXPECT_GT(covered, kSize * kSize / 4) << what << ": the surface is drawn";
  }

  LEnviroment m_env;
  GLuint m_texture = 0;
};

LSurface* RaisedGrid() {
  auto* s = new LSurface;
  MakeGrid(*s, 3, 3, 30, 30);
  s->Knot(1, 1)->z = 25;
  s->Knot(0, 2)->z = -10;
  s->SetDirty(1);
  return s;
}

TEST_F(PatchMeshGl, KeptMeshDrawsWhatTheEvaluatorsDraw) {
  std::unique_ptr<LSurface> s(RaisedGrid());
  ExpectSamePicture(*s, "raised grid");
  // Drawn again from the kept mesh.
  ExpectSamePicture(*s, "raised grid, second draw");
}

TEST_F(PatchMeshGl, WithoutAutomaticNormalsTheCurrentNormalLightsThePatch) {
  glDisable(GL_AUTO_NORMAL);
  glNormal3f(0.3f, 0.3f, 0.9f);
  std::unique_ptr<LSurface> s(RaisedGrid());
  ExpectSamePicture(*s, "no automatic normals");
}

TEST_F(PatchMeshGl, PatchesPartlyOutsideTheScissorBoxDrawWhatTheEvaluatorsDraw) {
  std::unique_ptr<LSurface> s(RaisedGrid());
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kSize / 2 + 3, kSize);
  ExpectSamePicture(*s, "left half and a bit");
  glScissor(0, 0, kSize, 5);
  const std::vector<COLORREF> drawn = Drawn(*s), evaluated = Evaluated(*s);
  EXPECT_EQ(drawn, evaluated) << "a strip along the bottom";
}

// Patches that cannot show are not drawn, but leave the same normal and
// texture coordinate current as drawn ones: a flat pass after them lights
// with that normal.
TEST_F(PatchMeshGl, PatchesOutsideTheDrawingLeaveThePictureAndTheCurrentNormal) {
  std::unique_ptr<LSurface> s(RaisedGrid());
  const auto current = [] {
    std::vector<GLfloat> state(8);
    glGetFloatv(GL_CURRENT_NORMAL, state.data());
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, state.data() + 4);
    return state;
  };
  Drawn(*s);
  const std::vector<GLfloat> drawnState = current();
  const std::vector<COLORREF> black(kSize * kSize, RGB(0, 0, 0));
  struct Outside {
    const char* name;
    std::function<void()> set, reset;
  };
  const Outside cases[] = {
      {"moved off the viewport", [] { glPushMatrix(), glTranslated(500, 0, 0); },
       [] { glPopMatrix(); }},
      {"outside the scissor box", [] { glEnable(GL_SCISSOR_TEST), glScissor(0, 0, 2, 2); },
       [] { glDisable(GL_SCISSOR_TEST); }},
  };
  for (const Outside& c : cases) {
    glNormal3f(0, 0, 1);
    glTexCoord2f(-7, -7);
    c.set();
    EXPECT_EQ(Drawn(*s), black) << c.name;
    c.reset();
    EXPECT_EQ(current(), drawnState) << c.name;
  }
}

TEST_F(PatchMeshGl, KeptMeshFollowsEditsOfTheNet) {
  struct Edit {
    const char* name;
    std::function<void(LSurface&)> apply;
  };
  const Edit edits[] = {
      {"knot raised and rebuilt", [](LSurface& s) { s.Knot(1, 1)->z = -30, s.SetDirty(1); }},
      {"inner knot moved", [](LSurface& s) { s.OffsetKnot(s.Knot(1, 1), LPoint(40, 20, 10), 1); }},
      {"handle pulled up", [](LSurface& s) { Row(s, 1, 0)->m_szStartOffset.cz = 20, s.Build(); }},
      {"row inserted", [](LSurface& s) { s.InsertRow(1, 0.3); }},
      {"column removed", [](LSurface& s) { s.RemoveCol(1); }},
      {"moved as a whole", [](LSurface& s) { s.Offset(3, -4, 5); }},
      {"net written directly", [](LSurface& s) { s.m_pPatches[0].m_ptNet[5].z += 40; }},
  };
  std::unique_ptr<LSurface> s(RaisedGrid());
  ExpectSamePicture(*s, "before the edits");
  for (const Edit& e : edits) {
    const std::vector<COLORREF> before = Drawn(*s);
    e.apply(*s);
    // An edit made directly in a net is not rebuilt from the curves.
    if (std::string(e.name) != "net written directly") s->Build();
    EXPECT_NE(Drawn(*s), before) << e.name << " changes the picture";
    ExpectSamePicture(*s, e.name);
  }
}

}  // namespace
