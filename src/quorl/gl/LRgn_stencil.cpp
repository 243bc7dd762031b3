// LRgn::SetStencil: the region's mask in the one-bit stencil buffer. The
// sampled outline is filled through the GLU tessellator (odd winding rule)
// and the regions of the background layer are cut out of it, at the place
// where that layer shows them.
#include <quorl/model/LRgn.h>

#include <quorl/model/LLayer.h>
#include <quorl/model/host_p.h>
#include <quorl/platform/gl.h>

#include <quorl/gl/rgn_render_p.h>

#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// Every vertex of an outline lies in this plane.
constexpr int kOutlineDepth = -8000;

// An outline's triangles as the tessellator cut them, over the vertices
// they were cut from. The triangles share their corners, so that each
// corner is transformed once however many triangles meet at it.
struct OutlineTriangles {
  std::vector<double> outline;  // x, y, z per vertex, as sampled
  // x, y, z per corner: the outline's vertices, then those made where it
  // crosses itself; in floats, the precision OpenGL takes them in anyway
  // (a double vertex becomes the nearest float).
  std::vector<float> corners;
  std::vector<GLuint> triangles;  // three corners per triangle
  unsigned lastUsed = 0;
};

// The triangles of every outline filled lately, by region. An entry is used
// only while its outline is the region's, vertex for vertex, so a region
// that changed, or a new region at a deleted one's address, is cut anew;
// entries left unused for kOutlineKeptFrames layer renderings go.
constexpr unsigned kOutlineKeptFrames = 256;

struct OutlineCache {
  std::unordered_map<const LRgn*, OutlineTriangles> entries;
  unsigned frame = 0;
};

OutlineCache& outline_cache() {
  static OutlineCache cache;
  return cache;
}

// A vertex the tessellator made where the outline crosses itself, with
// its number among the corners.
struct MadeVertex {
  std::array<GLdouble, 3> xyz;
  GLuint corner;
};

// What the tessellator's callbacks build up for one polygon: the current
// primitive's corners, and the vertices it makes where the outline
// crosses itself (they must live until the polygon is finished). The
// tessellator hands each vertex back as its data: a vertex of the outline
// or a MadeVertex.
struct Cutting {
  const GLdouble* outline;
  GLuint outlineCount;
  std::vector<GLuint>* triangles;
  GLenum type = GL_TRIANGLES;
  std::vector<GLuint> primitive;
  std::deque<MadeVertex> made;
};

void GLAPIENTRY tess_begin(GLenum type, void* data) {
  auto* c = static_cast<Cutting*>(data);
  c->type = type;
  c->primitive.clear();
}

void GLAPIENTRY tess_vertex(void* vertex, void* data) {
  auto* c = static_cast<Cutting*>(data);
  const auto* v = static_cast<const GLdouble*>(vertex);
  const bool onOutline = std::greater_equal<>()(v, c->outline) &&
                         std::less<>()(v, c->outline + 3 * std::size_t{c->outlineCount});
  c->primitive.push_back(onOutline ? static_cast<GLuint>((v - c->outline) / 3)
                                   : static_cast<const MadeVertex*>(vertex)->corner);
}

// The primitive as separate triangles with the corners in the order the
// primitive gives them.
void GLAPIENTRY tess_end(void* data) {
  auto* c = static_cast<Cutting*>(data);
  const std::vector<GLuint>& v = c->primitive;
  std::vector<GLuint>& out = *c->triangles;
  const auto triangle = [&out](GLuint a, GLuint b, GLuint d) { out.insert(out.end(), {a, b, d}); };
  for (size_t i = 2; i < v.size(); ++i) {
    if (c->type == GL_TRIANGLES) {
      if (i % 3 == 2) triangle(v[i - 2], v[i - 1], v[i]);
    } else if (c->type == GL_TRIANGLE_FAN) {
      triangle(v[0], v[i - 1], v[i]);
    } else if (c->type == GL_TRIANGLE_STRIP) {
      if (i % 2 == 0)
        triangle(v[i - 2], v[i - 1], v[i]);
      else
        triangle(v[i - 1], v[i - 2], v[i]);
    }
  }
}

void GLAPIENTRY tess_combine(const GLdouble coords[3], void* /*neighbours*/[4],
                             const GLfloat /*weights*/[4], void** out, void* data) {
  auto* c = static_cast<Cutting*>(data);
  const auto corner = static_cast<GLuint>(c->outlineCount + c->made.size());
  c->made.push_back({{coords[0], coords[1], coords[2]}, corner});
  *out = &c->made.back();
}

// Cuts the closed contour of count vertices (x, -y, z) into triangles by
// the odd winding rule, into entry's corners and triangles.
void cut_outline(double* vertices, int count, OutlineTriangles& entry) {
  entry.corners.clear();
  entry.triangles.clear();
  GLUtesselator* tess = gluNewTess();
  if (!tess) return;
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(tess_begin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(tess_vertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(tess_end));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(tess_combine));
  Cutting cutting;
  cutting.outline = vertices;
  cutting.outlineCount = static_cast<GLuint>(count);
  cutting.triangles = &entry.triangles;
  gluTessBeginPolygon(tess, &cutting);
  gluTessBeginContour(tess);
  for (int i = 0; i < count; ++i) gluTessVertex(tess, vertices + 3 * i, vertices + 3 * i);
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  entry.corners.reserve(3 * (static_cast<std::size_t>(count) + cutting.made.size()));
  for (int i = 0; i < 3 * count; ++i) entry.corners.push_back(static_cast<float>(vertices[i]));
  for (const MadeVertex& m : cutting.made)
    for (GLdouble c : m.xyz) entry.corners.push_back(static_cast<float>(c));
}

// Whether the tessellator can cut the outline: every coordinate finite and
// within the range it takes. An outline through a point that is not (the
// values of a damaged file or of a host) leaves its region unfilled.
bool cuttable(const double* vertices, int count) {
  for (int i = 0; i < 3 * count; ++i)
    if (!(std::fabs(vertices[i]) <= GLU_TESS_MAX_COORD)) return false;
  return true;
}

// Fills the region's sampled outline of count vertices: its triangles, cut
// once and drawn again while the outline stays the same.
void fill_outline(const LRgn& rgn, double* vertices, int count) {
  if (!vertices || count < 3 || !cuttable(vertices, count)) return;
  OutlineCache& cache = outline_cache();
  OutlineTriangles& entry = cache.entries[&rgn];
  const size_t doubles = static_cast<size_t>(count) * 3;
  if (entry.outline.size() != doubles ||
      std::memcmp(entry.outline.data(), vertices, doubles * sizeof(double)) != 0) {
    entry.outline.assign(vertices, vertices + doubles);
    cut_outline(vertices, count, entry);
  }
  entry.lastUsed = cache.frame;
  if (entry.triangles.empty()) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, entry.corners.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(entry.triangles.size()), GL_UNSIGNED_INT,
                 entry.triangles.data());
  glPopClientAttrib();
}

// Lighting off while the mask is drawn: the mask writes only the stencil,
// so the lit colour of its vertices would be worked out for nothing.
class UnlitMask {
 public:
  UnlitMask() : m_lit(glIsEnabled(GL_LIGHTING) == GL_TRUE) {
    if (m_lit) glDisable(GL_LIGHTING);
  }
  ~UnlitMask() {
    if (m_lit) glEnable(GL_LIGHTING);
  }
  UnlitMask(const UnlitMask&) = delete;
  UnlitMask& operator=(const UnlitMask&) = delete;

 private:
  bool m_lit;
};

int outline_vertices(const LRgn& r) { return r.m_aBorder.GetSize() * kRgnSamplesPerCurve; }

}  // namespace

namespace quorl::detail {

void ForgetUnusedOutlines() {
  OutlineCache& cache = outline_cache();
  ++cache.frame;
  for (auto it = cache.entries.begin(); it != cache.entries.end();) {
    if (cache.frame - it->second.lastUsed > kOutlineKeptFrames)
      it = cache.entries.erase(it);
    else
      ++it;
  }
}

VertexBox AreaBox(const tagRECT& rc) {
  VertexBox box;
  box.Add(rc.left, -static_cast<double>(rc.top), kOutlineDepth);
  box.Add(rc.right, -static_cast<double>(rc.bottom), kOutlineDepth);
  return box;
}

VertexBox OutlineBox(const LRgn& rgn) {
  VertexBox box;
  if (!rgn.m_pPolyPt) return box;
  const int n = outline_vertices(rgn);
  for (int i = 0; i < n; ++i)
    box.Add(rgn.m_pPolyPt[3 * i], rgn.m_pPolyPt[3 * i + 1], rgn.m_pPolyPt[3 * i + 2]);
  return box;
}

void CoverViewport() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRecti(-1, -1, 1, 1);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace quorl::detail

void LRgn::SetStencil(tagRECT* pRect, HolePlacement holes) {
  // Whatever is drawn now only writes 1 into the stencil.
  quorl::detail::ClearStencilForMask();
  glStencilFunc(GL_NEVER, 1, 1);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  const UnlitMask unlit;

  if (m_dwType == kRgnSurface || m_aBorder.GetSize() == 0) {
    // A surface region is limited only by what its patches cover; without
    // an area, by nothing.
    if (pRect) {
      glBegin(GL_POLYGON);
      // In doubles: the far side of the int range has no negative.
      const double left = pRect->left, top = pRect->top, right = pRect->right,
                   bottom = pRect->bottom;
      glVertex3d(left, -top, kOutlineDepth);
      glVertex3d(right, -top, kOutlineDepth);
      glVertex3d(right, -bottom, kOutlineDepth);
      glVertex3d(left, -bottom, kOutlineDepth);
      glEnd();
    } else {
      quorl::detail::CoverViewport();
    }
  } else if (!m_pPolyPt) {
    return;  // an outline never sampled: nothing of the region is drawn
  } else {
    fill_outline(*this, m_pPolyPt, outline_vertices(*this));
  }

  // The background layer's regions clear the stencil where that layer
  // shows them.
  glStencilFunc(GL_NEVER, 1, 1);
  glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
  LLayer* background = quorl::detail::Host().pBkgndLayer;
  if (!background) return;
  double dx = 0, dy = 0;
  if (holes == HolePlacement::kLayersOffsetsApart) {
    const CPoint own = m_pLayer ? m_pLayer->m_ptOffset : CPoint(0, 0);
    dx = static_cast<double>(background->m_ptOffset.x) - own.x;
    dy = static_cast<double>(background->m_ptOffset.y) - own.y;
  }
  glPushMatrix();
  glTranslated(dx, -dy, 0);
  for (int i = 0; i < background->m_aRgns.GetSize(); ++i) {
    LRgn* hole = background->m_aRgns[i];
    if (!hole) continue;
    hole->CalcPolyPt();
    fill_outline(*hole, hole->m_pPolyPt, outline_vertices(*hole));
  }
  glPopMatrix();
}
