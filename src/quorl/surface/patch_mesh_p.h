// The evaluated mesh of one Bezier patch: positions, normals and texture
// coordinates at the grid points that OpenGL's two-dimensional evaluators
// visit for a patch, worked out once and kept until the net or the
// texture corners change.
#pragma once

#include <quorl/geometry/LPoint.h>

#include <array>
#include <vector>

namespace quorl::detail {

class PatchMesh {
 public:
  // Mesh steps in each direction; (kSteps + 1)^2 grid points.
  static constexpr int kSteps = 20;
  static constexpr int kPoints = (kSteps + 1) * (kSteps + 1);
  // The mesh as one triangle strip: per step of v the evaluators' strip,
  // two points per step of u, joined to the next by two repeated points
  // (triangles of no area), which keeps every row's triangles in the
  // evaluators' order and facing.
  static constexpr int kRowLength = 2 * (kSteps + 1);
  static constexpr int kStripLength = kSteps * kRowLength + 2 * (kSteps - 1);

  // The vertex map as OpenGL holds it, in single precision: control point
  // (a, b), u index a and v index b, at map[3 * (4a + b)].
  using VertexMap = std::array<float, 48>;
  // The texture map as OpenGL holds it: corner (a, b), u index a and v
  // index b, s and t at map[2 * (2a + b)].
  using TextureMap = std::array<float, 8>;

  // Brings the mesh up to date for these maps: positions and normals are
  // evaluated again only when the vertex map differs from the one they
  // came from, texture coordinates only when the corners differ.
  void Update(const VertexMap& vertices, const TextureMap& texture);

  // Grid point (i, j), u step i and v step j, at index j * (kSteps + 1) + i.
  const float* Positions() const { return m_positions.data(); }
  const float* Normals() const { return m_normals.data(); }
  const float* TexCoords() const { return m_texCoords.data(); }
  // The strip's grid points: for each v step j, (i, j), (i, j + 1) for
  // i = 0 ... kSteps.
  static const unsigned short* Strip();

 private:
  void EvaluateSurface();
  void EvaluateTexture();

  bool m_hasSurface = false, m_hasTexture = false;
  VertexMap m_vertexMap{};
  TextureMap m_textureMap{};
  std::vector<float> m_positions, m_normals, m_texCoords;
};

}  // namespace quorl::detail
