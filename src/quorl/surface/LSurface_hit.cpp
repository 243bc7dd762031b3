// LSurface: hit tests on knots, curves, corners and edges, with the open
// height profile taking precedence, and the point-in-outline test.
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/surface/surface_p.h>

using quorl::detail::ColCurve;
using quorl::detail::RowCurve;

namespace {

// A null point counts as a miss, so callers can pass grid lookups straight in; a distance of
// exactly dTol still hits.
bool near_xy(const LPoint* p, const LPoint& pt, double dTol) {
  return p && p->DistanceXY(pt) <= dTol;
}

bool on_curve(const LCurve* c, const LPoint& pt, double dTol) { return c && c->IsOn(pt, dTol); }

// The first match in list order wins, even if a later curve lies closer to pt.
LCurve* first_on(const LDB<LCurve>& curves, const LPoint& pt, double dTol) {
  for (int i = 0; i < curves.GetSize(); ++i)
    if (on_curve(curves.GetAt(i), pt, dTol)) return curves.GetAt(i);
  return nullptr;
}

// Row 0 of a surface region's surface is the region's border: the editing
// hit tests leave it to the region.
int first_editable_row(const LSurface& s) { return quorl::detail::FollowsSurfaceRegion(s) ? 1 : 0; }

}  // namespace

LPoint* LSurface::IsOnKnot(const LPoint& pt, double dTol) const {
  // An open profile answers alone: a miss on its points returns null and never falls through to
  // the grid. A hit is a profile point, not a knot of m_aKnots.
  if (IsZLine()) {
    for (int i = 0; i < m_aZKnots.GetSize(); ++i)
      if (near_xy(m_aZKnots.GetAt(i), pt, dTol)) return m_aZKnots.GetAt(i);
    return nullptr;
  }
  for (int r = first_editable_row(*this); r < m_aKnots.GetSize(); ++r) {
    const LDB<LPoint>& row = *m_aKnots.GetAt(r);
    for (int c = 0; c < row.GetSize(); ++c)
      if (near_xy(row.GetAt(c), pt, dTol)) return row.GetAt(c);
  }
  return nullptr;
}

LCurve* LSurface::IsOnLine(const LPoint& pt, double dTol) const {
  if (IsZLine()) return first_on(m_aZLines, pt, dTol);
  for (int r = first_editable_row(*this); r < m_aRowLines.GetSize(); ++r)
    if (LCurve* c = first_on(*m_aRowLines.GetAt(r), pt, dTol)) return c;
  // Column curves are all tested, even when row 0 was skipped above, so those starting on the
  // region's border can still be hit.
  for (int c = 0; c < m_aColLines.GetSize(); ++c)
    if (LCurve* hit = first_on(*m_aColLines.GetAt(c), pt, dTol)) return hit;
  return nullptr;
}

LPoint* LSurface::IsOnCorner(const LPoint& pt, double dTol) const {
  const int R = RowsCnt(), C = ColsCnt();
  // Unlike IsOnKnot, this ignores an open profile and keeps row 0.
  for (LPoint* corner : {Knot(0, 0), Knot(0, C - 1), Knot(R - 1, 0), Knot(R - 1, C - 1)})
    if (near_xy(corner, pt, dTol)) return corner;
  return nullptr;
}

LCurve* LSurface::IsOnEdge(const LPoint& pt, double dTol) const {
  const int R = RowsCnt(), C = ColsCnt();
  // Each pass tries the first and last row at the same k; with C = 4, k runs 0 to 2.
  for (int k = 0; k < C - 1; ++k)
    for (LCurve* c : {RowCurve(*this, 0, k), RowCurve(*this, R - 1, k)})
      if (on_curve(c, pt, dTol)) return c;
  for (int k = 0; k < R - 1; ++k)
    for (LCurve* c : {ColCurve(*this, 0, k), ColCurve(*this, C - 1, k)})
      if (on_curve(c, pt, dTol)) return c;
  return nullptr;
}

int LSurface::IsIn(const LPoint& pt) const {
  if (RowsCnt() < 2 || ColsCnt() < 2) return 0;
  CWindowDC dc(nullptr);
  dc.SaveDC();
  dc.BeginPath();
  DrawBorder(&dc);
  dc.EndPath();
  // PathToRegion needs the path closed by EndPath and yields a region in device units, hence the
  // truncated point below: 10.9 tests as 10, -0.5 as 0.
  HRGN outline = PathToRegion(dc.GetSafeHdc());
  dc.RestoreDC(-1);
  if (!outline) return 0;
  const int in =
      PtInRegion(outline, quorl::detail::TruncToDevice(pt.x), quorl::detail::TruncToDevice(pt.y))
          ? 1
          : 0;
  // The region is owned here, so it is freed once the answer is held in a local.
  DeleteObject(outline);
  return in;
}
