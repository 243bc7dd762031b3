// LBezierSurface: drawing a grid cell's patch through OpenGL's
// two-dimensional evaluators.
#include <quorl/platform/gl.h>
#include <quorl/surface/LBezierSurface.h>

void LBezierSurface::DrawOpenGL(const LPoint* pTex) {
  glEnable(GL_MAP2_TEXTURE_COORD_2);
  glEnable(GL_MAP2_VERTEX_3);

  // vertices[i][j] is net point P[4j + i]: u walks the net's rows (bottom
  // to top), v its columns (left to right).
  GLdouble vertices[4][4][3];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const LPoint& p = m_ptNet[4 * j + i];
      vertices[i][j][0] = p.x;
      vertices[i][j][1] = -p.y;
      vertices[i][j][2] = p.z;
    }
  }
  glMap2d(GL_MAP2_VERTEX_3, 0.0, 1.0, 3, 4, 0.0, 1.0, 12, 4, &vertices[0][0][0]);

  // The same orientation for the texture: u from bottom-left to top-left,
  // v from bottom-left to bottom-right.
  const LPoint* corners[4] = {&pTex[0], &pTex[3], &pTex[1], &pTex[2]};
  GLdouble texture[4][2];
  for (int i = 0; i < 4; ++i) {
    texture[i][0] = corners[i]->x;
    texture[i][1] = corners[i]->y;
  }
  glMap2d(GL_MAP2_TEXTURE_COORD_2, 0.0, 1.0, 2, 2, 0.0, 1.0, 4, 2, &texture[0][0]);

  glMapGrid2f(kMeshSteps, 0.0f, 1.0f, kMeshSteps, 0.0f, 1.0f);
  glEvalMesh2(GL_FILL, 0, kMeshSteps, 0, kMeshSteps);
}
