// LSurface: moving knots with the rest of their row and column following,
// setting handles with the parallel curves morphing along, saving and
// restoring curve shapes, and whole-surface transforms.
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/surface/surface_p.h>

#include <cmath>
#include <vector>

using quorl::detail::ColCurve;
using quorl::detail::GridPos;
using quorl::detail::RowCurve;

namespace {

// Closer than this to the fixed end, a dragged knot carries no direction.
constexpr double kFollowGuard = 0.001;

// The new place of c when the segment from the fixed point a to b is
// carried onto the segment from a to d: the rotation about a that turns b
// towards d, then the uniform scaling about a that takes |b - a| to
// |d - a|.
LPoint follow_knot(const LPoint& a, const LPoint& b, LPoint c, const LPoint& d) {
  const double from = b.Distance(a), to = d.Distance(a);
  if (from < kFollowGuard || to < kFollowGuard) return c;
  const LSize u = b - a, v = d - a;
  const LPoint axis = u * v;
  const double theta = std::fabs(d.Angle(a, b));
  const double s = to / from;
  // A null axis (a, b, d in a line) leaves the turn out.
  c.Ro(a, axis, theta);
  return a + (c - a) * s;
}

// Calls f(curve) for every curve of every list.
template <class F>
void for_each_curve(LDB<LDB<LCurve>>& lists, F f) {
  for (int i = 0; i < lists.GetSize(); ++i) {
    LDB<LCurve>& list = *lists.GetAt(i);
    for (int k = 0; k < list.GetSize(); ++k) f(*list.GetAt(k));
  }
}

void save_shapes(LDB<LCurve>& list) {
  for (int k = 0; k < list.GetSize(); ++k) list.GetAt(k)->SaveShape();
}

void restore_shapes(LDB<LCurve>& list, const LPoint* pFixed = nullptr) {
  for (int k = 0; k < list.GetSize(); ++k) list.GetAt(k)->RestoreShape(pFixed);
}

}  // namespace

void LSurface::OffsetKnot(LPoint* pKnot, LPoint ptNew, int bFollow) {
  const GridPos at = quorl::detail::FindKnot(*this, pKnot);
  if (!at.found()) return;
  const int R = RowsCnt(), C = ColsCnt();
  const int r = at.line, c = at.index;
  const bool innerRow = r > 0 && r<R - 1, innerCol = c> 0 && c < C - 1;
  if (innerRow && innerCol) {
    OffsetInsideKnot(r, c, ptNew, bFollow);
  } else if (innerRow) {
    OffsetEdgeKnot(c == 0 ? 3 : 1, r, ptNew, bFollow);
  } else if (innerCol) {
    OffsetEdgeKnot(r == 0 ? 0 : 2, c, ptNew, bFollow);
  } else {
    const int corner = r == 0 ? (c == 0 ? 0 : 1) : (c == 0 ? 3 : 2);
    OffsetCorner(corner, ptNew, bFollow);
  }
}

void LSurface::OffsetInsideKnot(int nRow, int nCol, LPoint ptNew, int bFollow) {
  LPoint* knot = Knot(nRow, nCol);
  if (!knot) return;
  if (!bFollow) {
    *knot = ptNew;
    return;
  }
  const int R = RowsCnt(), C = ColsCnt();
  const LPoint old = *knot;
  // Each part of the row and of the column turns and stretches about its
  // own far end; the ends of the row and of the column stay.
  for (int k = 1; k < nCol; ++k)
    *Knot(nRow, k) = follow_knot(*Knot(nRow, 0), old, *Knot(nRow, k), ptNew);
  for (int k = nCol + 1; k <= C - 2; ++k)
    *Knot(nRow, k) = follow_knot(*Knot(nRow, C - 1), old, *Knot(nRow, k), ptNew);
  for (int k = 1; k < nRow; ++k)
    *Knot(k, nCol) = follow_knot(*Knot(0, nCol), old, *Knot(k, nCol), ptNew);
  for (int k = nRow + 1; k <= R - 2; ++k)
    *Knot(k, nCol) = follow_knot(*Knot(R - 1, nCol), old, *Knot(k, nCol), ptNew);
  *knot = ptNew;
  if (nRow < m_aRowLines.GetSize()) restore_shapes(*m_aRowLines.GetAt(nRow), knot);
  if (nCol < m_aColLines.GetSize()) restore_shapes(*m_aColLines.GetAt(nCol), knot);
  Build();
}

void LSurface::OffsetEdgeKnot(int nEdge, int nIndex, LPoint ptNew, int bFollow) {
  const int R = RowsCnt(), C = ColsCnt();
  if (bFollow) {
    switch (nEdge) {
      case 0:
        OffsetFirstRowKnot(nIndex, ptNew);
        break;
      case 1:
        OffsetLastColKnot(nIndex, ptNew);
        break;
      case 2:
        OffsetLastRowKnot(nIndex, ptNew);
        break;
      case 3:
        OffsetFirstColKnot(nIndex, ptNew);
        break;
      default:
        break;
    }
    return;
  }
  LPoint* knot = nullptr;
  switch (nEdge) {
    case 0:
      knot = Knot(0, nIndex);
      break;
    case 1:
      knot = Knot(nIndex, C - 1);
      break;
    case 2:
      knot = Knot(R - 1, nIndex);
      break;
    case 3:
      knot = Knot(nIndex, 0);
      break;
    default:
      break;
  }
  if (knot) *knot = ptNew;
}

namespace {

// Moves knot(0) of a line of n knots to ptNew; the inner knots follow
// about the line's far end knot(n - 1).
template <class KnotAt>
bool drag_line_end(KnotAt knot, int n, const LPoint& ptNew) {
  if (n < 1 || !knot(0)) return false;
  const LPoint fixed = *knot(n - 1), old = *knot(0);
  *knot(0) = ptNew;
  for (int i = 1; i <= n - 2; ++i) *knot(i) = follow_knot(fixed, old, *knot(i), ptNew);
  return true;
}

}  // namespace

void LSurface::OffsetFirstRowKnot(int nCol, LPoint ptNew) {
  const int R = RowsCnt();
  if (nCol < 0 || nCol >= ColsCnt()) return;
  if (drag_line_end([&](int i) { return Knot(i, nCol); }, R, ptNew)) RestoreColShape(nCol);
}

void LSurface::OffsetLastRowKnot(int nCol, LPoint ptNew) {
  const int R = RowsCnt();
  if (nCol < 0 || nCol >= ColsCnt()) return;
  if (drag_line_end([&](int i) { return Knot(R - 1 - i, nCol); }, R, ptNew)) RestoreColShape(nCol);
}

void LSurface::OffsetFirstColKnot(int nRow, LPoint ptNew) {
  const int C = ColsCnt();
  if (nRow < 0 || nRow >= RowsCnt()) return;
  if (drag_line_end([&](int i) { return Knot(nRow, i); }, C, ptNew)) RestoreRowShape(nRow);
}

void LSurface::OffsetLastColKnot(int nRow, LPoint ptNew) {
  const int C = ColsCnt();
  if (nRow < 0 || nRow >= RowsCnt()) return;
  if (drag_line_end([&](int i) { return Knot(nRow, C - 1 - i); }, C, ptNew)) RestoreRowShape(nRow);
}

void LSurface::OffsetCorner(int nCorner, LPoint ptNew, int bFollow) {
  const int R = RowsCnt(), C = ColsCnt();
  if (nCorner < 0 || nCorner > 3 || R < 2 || C < 2) return;
  const int row = nCorner < 2 ? 0 : R - 1;
  const int cc = nCorner == 0 || nCorner == 3 ? 0 : C - 1;
  const int fc = C - 1 - cc;
  LPoint* corner = Knot(row, cc);
  if (!bFollow) {
    *corner = ptNew;
    return;
  }
  // The corner's row stretches about its far end; then every column of
  // the row stretches about its own far end.
  std::vector<LPoint> q(static_cast<size_t>(C));
  q[static_cast<size_t>(cc)] = ptNew;
  q[static_cast<size_t>(fc)] = *Knot(row, fc);
  for (int k = 1; k <= C - 2; ++k)
    q[static_cast<size_t>(k)] = follow_knot(*Knot(row, fc), *corner, *Knot(row, k), ptNew);
  for (int k = 0; k < C; ++k)
    if (k != fc) OffsetEdgeKnot(row == 0 ? 0 : 2, k, q[static_cast<size_t>(k)], 1);
  RestoreRowShape();
}

void LSurface::SetOffset(LCurve* pCurve, LPoint* pEnd, LPoint ptHandle, int bFollow) {
  if (!pCurve || !pEnd || (pEnd != pCurve->m_pStart && pEnd != pCurve->m_pEnd)) return;
  const GridPos inRow = quorl::detail::FindRowCurve(*this, pCurve);
  const GridPos inCol = inRow.found() ? GridPos{} : quorl::detail::FindColCurve(*this, pCurve);
  if (!inRow.found() && !inCol.found()) return;
  if (bFollow) {
    const LPoint* hs = pEnd == pCurve->m_pStart ? &ptHandle : nullptr;
    const LPoint* he = hs ? nullptr : &ptHandle;
    // The curves parallel to the edited one, between it and the grid's
    // edges, morph against the edge curve on their side.
    const bool row = inRow.found();
    const GridPos at = row ? inRow : inCol;
    const int lines = row ? RowsCnt() : ColsCnt();
    auto parallel = [&](int k) {
      return row ? RowCurve(*this, k, at.index) : ColCurve(*this, k, at.index);
    };
    for (int k = 1; k < at.line; ++k) parallel(k)->Morph(parallel(0), pCurve, hs, he);
    for (int k = at.line + 1; k <= lines - 2; ++k)
      parallel(k)->Morph(parallel(lines - 1), pCurve, hs, he);
  }
  pCurve->SetOffset(pEnd, ptHandle - *pEnd);
}

void LSurface::SaveRowShape(int nRow) {
  if (nRow >= 0 && nRow < m_aRowLines.GetSize()) save_shapes(*m_aRowLines.GetAt(nRow));
}

void LSurface::SaveColShape(int nCol) {
  if (nCol >= 0 && nCol < m_aColLines.GetSize()) save_shapes(*m_aColLines.GetAt(nCol));
}

void LSurface::SaveRowShape() {
  for (int r = 0; r < m_aRowLines.GetSize(); ++r) SaveRowShape(r);
}

void LSurface::SaveColShape() {
  for (int c = 0; c < m_aColLines.GetSize(); ++c) SaveColShape(c);
}

void LSurface::SaveShape() {
  SaveRowShape();
  SaveColShape();
}

void LSurface::RestoreRowShape(int nRow) {
  if (nRow >= 0 && nRow < m_aRowLines.GetSize()) restore_shapes(*m_aRowLines.GetAt(nRow));
}

void LSurface::RestoreColShape(int nCol) {
  if (nCol >= 0 && nCol < m_aColLines.GetSize()) restore_shapes(*m_aColLines.GetAt(nCol));
}

void LSurface::RestoreRowShape() {
  for (int r = 0; r < m_aRowLines.GetSize(); ++r) RestoreRowShape(r);
}

void LSurface::RestoreColShape() {
  for (int c = 0; c < m_aColLines.GetSize(); ++c) RestoreColShape(c);
}

void LSurface::RestoreShape() {
  RestoreRowShape();
  RestoreColShape();
}

void LSurface::Offset(double dx, double dy, double dz) {
  const LSize by(dx, dy, dz);
  for (int r = 0; r < m_aKnots.GetSize(); ++r)
    for (int c = 0; c < m_aKnots.GetAt(r)->GetSize(); ++c) *Knot(r, c) += by;
}

namespace {

// Calls f on every knot of s, and g on both handles of every curve.
template <class F, class G>
void transform(LSurface& s, F f, G g) {
  for (int r = 0; r < s.m_aKnots.GetSize(); ++r)
    for (int c = 0; c < s.m_aKnots.GetAt(r)->GetSize(); ++c) f(*s.Knot(r, c));
  auto handles = [&](LCurve& curve) {
    g(curve.m_szStartOffset);
    g(curve.m_szEndOffset);
  };
  for_each_curve(s.m_aRowLines, handles);
  for_each_curve(s.m_aColLines, handles);
}

}  // namespace

void LSurface::Scale(const LPoint& ptCenter, double sx, double sy, double sz) {
  transform(
      *this, [&](LPoint& p) { p.ScaleBy(ptCenter, sx, sy, sz); },
      [&](LSize& h) { h = LSize(h.cx * sx, h.cy * sy, h.cz * sz); });
}

void LSurface::Rotation(const LPoint& ptCenter, double dAngle) {
  transform(
      *this, [&](LPoint& p) { p.Rz(ptCenter, dAngle); },
      [&](LSize& h) { h.Rotation(LPoint(0, 0, 1), dAngle); });
}

void LSurface::Mirror(const LPoint& ptCenter) {
  transform(
      *this, [&](LPoint& p) { p.x = 2 * ptCenter.x - p.x; }, [](LSize& h) { h.cx = -h.cx; });
}
