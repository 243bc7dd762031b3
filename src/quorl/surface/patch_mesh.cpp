// Evaluating a bicubic patch over its mesh: de Casteljau's algorithm in
// single precision, in the order OpenGL's evaluators use, so that the
// mesh drawn from these arrays is the one the evaluators would draw.
#include <quorl/surface/patch_mesh_p.h>

#include <cmath>

namespace quorl::detail {

namespace {

constexpr int kRow = PatchMesh::kSteps + 1;

// The grid's parameters as the evaluators step them: a float step added
// up from 0, not i / kSteps.
std::array<float, kRow> grid_parameters() {
  std::array<float, kRow> t{};
  const float step = 1.0f / PatchMesh::kSteps;
  float value = 0.0f;
  for (int i = 0; i < kRow; ++i, value += step) t[static_cast<size_t>(i)] = value;
  return t;
}

float lerp(float a, float b, float t, float rest) { return rest * a + t * b; }

// One component of a 4 x 4 net (net[4a + b], u index a, v index b) at
// (u, v): the point and the directions of its partial derivatives, from
// the last bilinear step of de Casteljau's reduction.
struct Evaluated {
  float point, du, dv;
};

Evaluated de_casteljau(const float (&net)[16], float u, float v) {
  const float us = 1.0f - u, vs = 1.0f - v;
  float d[16];
  for (int k = 0; k < 16; ++k) d[k] = net[k];
  // Two bilinear steps take the 4 x 4 net to the 2 x 2 net around (u, v).
  for (int n = 3; n > 1; --n)
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        const float lo = lerp(d[4 * a + b], d[4 * (a + 1) + b], u, us);
        const float hi = lerp(d[4 * a + b + 1], d[4 * (a + 1) + b + 1], u, us);
        d[4 * a + b] = lerp(lo, hi, v, vs);
      }
  const float p00 = d[0], p01 = d[1], p10 = d[4], p11 = d[5];
  return {us * (vs * p00 + v * p01) + u * (vs * p10 + v * p11), vs * (p10 - p00) + v * (p11 - p01),
          us * (p01 - p00) + u * (p11 - p10)};
}

}  // namespace

const unsigned short* PatchMesh::Strip() {
  static const std::vector<unsigned short> indices = [] {
    std::vector<unsigned short> list;
    list.reserve(kStripLength);
    for (int j = 0; j < kSteps; ++j) {
      if (j > 0) {
        list.push_back(list.back());
        list.push_back(static_cast<unsigned short>(j * kRow));
      }
      for (int i = 0; i < kRow; ++i) {
        list.push_back(static_cast<unsigned short>(j * kRow + i));
        list.push_back(static_cast<unsigned short>((j + 1) * kRow + i));
      }
    }
    return list;
  }();
  return indices.data();
}

void PatchMesh::Update(const VertexMap& vertices, const TextureMap& texture) {
  if (!m_hasSurface || vertices != m_vertexMap) {
    m_vertexMap = vertices;
    EvaluateSurface();
    m_hasSurface = true;
  }
  if (!m_hasTexture || texture != m_textureMap) {
    m_textureMap = texture;
    EvaluateTexture();
    m_hasTexture = true;
  }
}

void PatchMesh::EvaluateSurface() {
  m_positions.resize(3 * kPoints);
  m_normals.resize(3 * kPoints);
  float component[3][16];
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 16; ++k) component[c][k] = m_vertexMap[static_cast<size_t>(3 * k + c)];
  const std::array<float, kRow> t = grid_parameters();
  for (int j = 0; j < kRow; ++j)
    for (int i = 0; i < kRow; ++i) {
      float p[3], du[3], dv[3];
      for (int c = 0; c < 3; ++c) {
        const Evaluated e =
            de_casteljau(component[c], t[static_cast<size_t>(i)], t[static_cast<size_t>(j)]);
        p[c] = e.point, du[c] = e.du, dv[c] = e.dv;
      }
      // The normal is du x dv, made unit length unless it vanishes (a
      // collapsed edge), as automatic normals are.
      float n[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2],
                    du[0] * dv[1] - du[1] * dv[0]};
      const float lengthSquared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
      if (lengthSquared != 0.0f) {
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        for (float& x : n) x *= inverse;
      }
      const size_t at = 3 * static_cast<size_t>(j * kRow + i);
      for (int c = 0; c < 3; ++c) m_positions[at + c] = p[c], m_normals[at + c] = n[c];
    }
}

void PatchMesh::EvaluateTexture() {
  m_texCoords.resize(2 * kPoints);
  const std::array<float, kRow> t = grid_parameters();
  for (int j = 0; j < kRow; ++j)
    for (int i = 0; i < kRow; ++i) {
      const float u = t[static_cast<size_t>(i)], v = t[static_cast<size_t>(j)];
      const size_t at = 2 * static_cast<size_t>(j * kRow + i);
      for (int c = 0; c < 2; ++c) {
        // Along v first, then along u, as a bilinear map is evaluated.
        const float* m = m_textureMap.data();
        const float low = lerp(m[c], m[2 + c], v, 1.0f - v);
        const float high = lerp(m[4 + c], m[6 + c], v, 1.0f - v);
        m_texCoords[at + c] = lerp(low, high, u, 1.0f - u);
      }
    }
}

}  // namespace quorl::detail
