// LRgn: the surface that gives a region relief, and what the region asks
// of it while its border changes.
#include <quorl/geometry/LRect.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/rgn_fabric_p.h>
#include <quorl/model/rgn_hit_index_p.h>
#include <quorl/surface/LSurface.h>

void LRgn::SetSurface(LSurface* pSurface) {
  if (pSurface == m_pSurface) return;
  quorl::detail::Attach(this, m_pSurface, pSurface, LLayer::DBSurface);
  quorl::detail::NoteRgnOutlineChanged(this);
}

namespace quorl::detail {

void LetGoOfSurface(LRgn& rgn) { LetGo(&rgn, rgn.m_pSurface); }

void SurfaceFollowBorder(LRgn& rgn) { rgn.m_pSurface->ChangeTo(rgn.m_aBorder); }

void SurfaceInsertCol(LRgn& rgn, int col, double t) { rgn.m_pSurface->InsertCol(col, t); }

void SurfaceRemoveCol(LRgn& rgn, int col) { rgn.m_pSurface->RemoveCol(col); }

void DrawSurfaceBorder(const LRgn& rgn, CDC* pDC) { rgn.m_pSurface->DrawBorder(pDC); }

LPoint SurfaceCenter(const LRgn& rgn) { return rgn.m_pSurface->GetCenter(); }

LRect SurfaceBoundBox(const LRgn& rgn) { return rgn.m_pSurface->GetBoundBox(); }

}  // namespace quorl::detail
