// LBezierSurface: drawing a grid cell's patch in OpenGL: the evaluator
// maps are set, and the mesh they give is drawn from the patch's kept
// vertex arrays, unless none of it can land in the pixels being drawn.
#include <quorl/gl/render_frame_p.h>
#include <quorl/platform/gl.h>
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/patch_mesh_p.h>

#include <memory>

using quorl::detail::PatchMesh;

namespace {

// Whether no triangle of the patch can reach a pixel that drawing may
// write: a Bezier patch lies within the convex hull of its net, so when
// the net's box falls outside the viewport (and outside the scissor box,
// when scissoring is on) every triangle would only be set up to be
// clipped away. Decided only under an affine projection, where the box's
// corners bound its picture.
bool lies_outside_drawing(const GLdouble (&net)[4][4][3]) {
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  if (projection[3] != 0 || projection[7] != 0 || projection[11] != 0 || projection[15] != 1)
    return false;
  quorl::detail::VertexBox box;
  for (const auto& row : net)
    for (const GLdouble* p : row) box.Add(p[0], p[1], p[2]);
  quorl::detail::PixelBox reach = quorl::detail::DevicePixels(box);
  if (reach.Empty()) return true;
  if (glIsEnabled(GL_SCISSOR_TEST) != GL_TRUE) return false;
  GLint scissor[4];
  glGetIntegerv(GL_SCISSOR_BOX, scissor);
  return reach.x1 <= scissor[0] || reach.y1 <= scissor[1] || reach.x0 >= scissor[0] + scissor[2] ||
         reach.y0 >= scissor[1] + scissor[3];
}

// The kept mesh as the evaluators' triangle strips.
void draw_mesh(const PatchMesh& mesh, bool normals) {
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh.Positions());
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, mesh.TexCoords());
  if (normals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mesh.Normals());
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDrawElements(GL_TRIANGLE_STRIP, PatchMesh::kStripLength, GL_UNSIGNED_SHORT, PatchMesh::Strip());
  glPopClientAttrib();
}

}  // namespace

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
  if (!lies_outside_drawing(vertices)) draw_mesh(*m_pMesh, normals);
  // Evaluation leaves the last grid point's normal and texture coordinate
  // current; flat passes drawn after the patch light with that normal.
  const size_t last = PatchMesh::kPoints - 1;
  if (normals) glNormal3fv(m_pMesh->Normals() + 3 * last);
  glTexCoord2fv(m_pMesh->TexCoords() + 2 * last);
}
