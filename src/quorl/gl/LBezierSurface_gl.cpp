// LBezierSurface: drawing a grid cell's patch in OpenGL: the evaluator
// maps are set, and the mesh they give is drawn from the patch's kept
// vertex arrays.
#include <quorl/platform/gl.h>
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/patch_mesh_p.h>

#include <memory>

using quorl::detail::PatchMesh;

void LBezierSurface::DrawOpenGL(const LPoint* pTex) {
  glEnable(GL_MAP2_TEXTURE_COORD_2);
  glEnable(GL_MAP2_VERTEX_3);

  // vertices[i][j] is net point P[4j + i]: u walks the net's rows (bottom
  // to top), v its columns (left to right).
  GLdouble vertices[4][4][3];
  PatchMesh::VertexMap vertexMap;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const LPoint& p = m_ptNet[4 * j + i];
      vertices[i][j][0] = p.x;
      vertices[i][j][1] = -p.y;
      vertices[i][j][2] = p.z;
      for (int c = 0; c < 3; ++c)
        vertexMap[static_cast<size_t>(3 * (4 * j + i) + c)] = static_cast<float>(vertices[i][j][c]);
    }
  }
  glMap2d(GL_MAP2_VERTEX_3, 0.0, 1.0, 3, 4, 0.0, 1.0, 12, 4, &vertices[0][0][0]);

  // The same orientation for the texture: u from bottom-left to top-left,
  // v from bottom-left to bottom-right.
  const LPoint* corners[4] = {&pTex[0], &pTex[3], &pTex[1], &pTex[2]};
  GLdouble texture[4][2];
  PatchMesh::TextureMap textureMap;
  for (int i = 0; i < 4; ++i) {
    texture[i][0] = corners[i]->x;
    texture[i][1] = corners[i]->y;
    // texture[i] is corner (u index i % 2, v index i / 2).
    const size_t at = static_cast<size_t>(2 * (2 * (i % 2) + i / 2));
    textureMap[at] = static_cast<float>(texture[i][0]);
    textureMap[at + 1] = static_cast<float>(texture[i][1]);
  }
  glMap2d(GL_MAP2_TEXTURE_COORD_2, 0.0, 1.0, 2, 2, 0.0, 1.0, 4, 2, &texture[0][0]);
  glMapGrid2f(kMeshSteps, 0.0f, 1.0f, kMeshSteps, 0.0f, 1.0f);

  // The evaluators would work the whole mesh out again on every draw; the
  // kept mesh is drawn as the same triangle strips instead.
  static_assert(kMeshSteps == PatchMesh::kSteps, "the kept mesh has the evaluated grid's steps");
  if (!m_pMesh) m_pMesh = std::make_unique<PatchMesh>();
  m_pMesh->Update(vertexMap, textureMap);
  const bool normals = glIsEnabled(GL_AUTO_NORMAL) == GL_TRUE;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, m_pMesh->Positions());
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, m_pMesh->TexCoords());
  if (normals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, m_pMesh->Normals());
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDrawElements(GL_TRIANGLE_STRIP, PatchMesh::kStripLength, GL_UNSIGNED_SHORT, PatchMesh::Strip());
  glPopClientAttrib();
  // Evaluation leaves the last grid point's normal and texture coordinate
  // current; flat passes drawn after the patch light with that normal.
  const size_t last = PatchMesh::kPoints - 1;
  if (normals) glNormal3fv(m_pMesh->Normals() + 3 * last);
  glTexCoord2fv(m_pMesh->TexCoords() + 2 * last);
}
