// LRgn::SetStencil: the region's mask in the one-bit stencil buffer. The
// sampled outline is filled through the GLU tessellator (odd winding rule)
// and the regions of the background layer are cut out of it, at the place
// where that layer shows them.
#include <quorl/model/LRgn.h>

#include <quorl/model/LLayer.h>
#include <quorl/module/host_p.h>
#include <quorl/platform/gl.h>

#include "region_render_p.h"

#include <array>
#include <deque>

namespace {

// Every vertex of an outline lies in this plane.
constexpr int kOutlineDepth = -8000;

// The vertices the tessellator makes where an outline crosses itself;
// they must live until the polygon is finished.
using MadeVertices = std::deque<std::array<GLdouble, 3>>;

void GLAPIENTRY tess_begin(GLenum type) { glBegin(type); }
void GLAPIENTRY tess_vertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }
void GLAPIENTRY tess_end() { glEnd(); }
void GLAPIENTRY tess_combine(const GLdouble coords[3], void* /*neighbours*/[4],
                             const GLfloat /*weights*/[4], void** out, void* polygonData) {
  auto* made = static_cast<MadeVertices*>(polygonData);
  made->push_back({coords[0], coords[1], coords[2]});
  *out = made->back().data();
}

// One tessellator for the outlines of one mask.
class OutlineFiller {
 public:
  OutlineFiller() : m_tess(gluNewTess()) {
    if (!m_tess) return;
    gluTessCallback(m_tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(tess_begin));
    gluTessCallback(m_tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tess_vertex));
    gluTessCallback(m_tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(tess_end));
    gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(tess_combine));
  }
  ~OutlineFiller() {
    if (m_tess) gluDeleteTess(m_tess);
  }
  OutlineFiller(const OutlineFiller&) = delete;
  OutlineFiller& operator=(const OutlineFiller&) = delete;

  // Fills the closed contour of count vertices (x, -y, z).
  void Fill(double* vertices, int count) {
    if (!m_tess || !vertices || count < 3) return;
    MadeVertices made;
    gluTessBeginPolygon(m_tess, &made);
    gluTessBeginContour(m_tess);
    for (int i = 0; i < count; ++i) gluTessVertex(m_tess, vertices + 3 * i, vertices + 3 * i);
    gluTessEndContour(m_tess);
    gluTessEndPolygon(m_tess);
  }

 private:
  GLUtesselator* m_tess;
};

int outline_vertices(const LRgn& r) { return r.m_aBorder.GetSize() * kRgnSamplesPerCurve; }

}  // namespace

namespace quorl::detail {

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

void LRgn::SetStencil(tagRECT* pRect) {
  // Whatever is drawn now only writes 1 into the stencil.
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilFunc(GL_NEVER, 1, 1);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);

  OutlineFiller filler;
  if (m_dwType == kRgnSurface || m_aBorder.GetSize() == 0) {
    // A surface region is limited only by what its patches cover; without
    // an area, by nothing.
    if (pRect) {
      glBegin(GL_POLYGON);
      glVertex3i(pRect->left, -pRect->top, kOutlineDepth);
      glVertex3i(pRect->right, -pRect->top, kOutlineDepth);
      glVertex3i(pRect->right, -pRect->bottom, kOutlineDepth);
      glVertex3i(pRect->left, -pRect->bottom, kOutlineDepth);
      glEnd();
    } else {
      quorl::detail::CoverViewport();
    }
  } else if (!m_pPolyPt) {
    return;  // an outline never sampled: nothing of the region is drawn
  } else {
    filler.Fill(m_pPolyPt, outline_vertices(*this));
  }

  // The background layer's regions clear the stencil where that layer
  // shows them: its offset, less this region's layer's, apart.
  glStencilFunc(GL_NEVER, 1, 1);
  glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
  LLayer* background = quorl::detail::m_pBkgndLayer;
  if (!background) return;
  const CPoint own = m_pLayer ? m_pLayer->m_ptOffset : CPoint(0, 0);
  const double dx = background->m_ptOffset.x - own.x, dy = background->m_ptOffset.y - own.y;
  glPushMatrix();
  glTranslated(dx, -dy, 0);
  for (int i = 0; i < background->m_aRgns.GetSize(); ++i) {
    LRgn* hole = background->m_aRgns[i];
    if (!hole) continue;
    hole->CalcPolyPt();
    filler.Fill(hole->m_pPolyPt, outline_vertices(*hole));
  }
  glPopMatrix();
}
