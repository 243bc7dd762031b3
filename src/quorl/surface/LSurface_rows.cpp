// LSurface: inserting rows and columns by splitting the curves across
// them, removing rows and columns by merging those curves, and the removal
// and split operations on knots and curves that lead to them.
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/surface/surface_p.h>

using quorl::detail::ColCurve;
using quorl::detail::GridPos;
using quorl::detail::RowCurve;

namespace {

constexpr int kBezier = 2;

// Inserts a knot into `line` at `index`: the point at dT of `before` (the
// curve across the gap), which is split there; the second half goes into
// `crossing` at `index`.
LPoint* split_across(LCurve* before, double dT, LDB<LCurve>& crossing, int index) {
  auto* p = new LPoint(before->GetPt(dT));
  crossing.InsertAt(index, before->Split(p));
  return p;
}

// A new curve of the inserted line between a and b: linked after `prev`
// (null at the line's start), its handles blended between the lines on
// either side.
LCurve* blended_curve(LPoint* a, LPoint* b, LCurve* prev, const LCurve& below, const LCurve& above,
                      double dT) {
  auto* c = new LCurve(nullptr, kBezier);
  c->SetStartPoint(a);
  c->SetEndPoint(b);
  c->m_pStartLine = prev;
  if (prev) prev->m_pEndLine = c;
  c->m_szStartOffset = below.m_szStartOffset * (1 - dT) + above.m_szStartOffset * dT;
  c->m_szEndOffset = below.m_szEndOffset * (1 - dT) + above.m_szEndOffset * dT;
  return c;
}

// Drops the link of `from` to `to`, wherever it is, without the corner
// turning of a broken link: the curves that stay in the grid keep their
// handles when a line of the grid goes.
void forget(LCurve* from, const LCurve* to) {
  if (!from) return;
  if (from->m_pStartLine == to) from->m_pStartLine = nullptr;
  if (from->m_pEndLine == to) from->m_pEndLine = nullptr;
}

// Takes the curves across line r of knots out of every list in `lists`
// (line `last` being the last one): inside, the curve arriving at the line
// absorbs the one leaving it; at either end the one curve there goes. The
// curves taken out are unlinked and deleted.
void merge_across(LDB<LDB<LCurve>>& lists, int r, int last) {
  for (int i = 0; i < lists.GetSize(); ++i) {
    LDB<LCurve>& list = *lists.GetAt(i);
    const int gone = r == last ? r - 1 : r;
    LCurve* c = list.GetAt(gone);
    if (r > 0 && r < last) {
      // The merged curve links on to the curve after the gap.
      list.GetAt(r - 1)->Coalition(c);
    }
    for (LCurve* neighbour : {c->m_pStartLine, c->m_pEndLine}) forget(neighbour, c);
    c->m_pStartLine = c->m_pEndLine = nullptr;
    list.RemoveAt(gone);
    c->Unlink();
    delete c;
  }
}

// Deletes line i of an owning list of owning lists with what it holds.
template <class T>
void delete_line(LDB<LDB<T>>& lines, int i) {
  delete lines.GetAt(i);
  lines.RemoveAt(i);
}

}  // namespace

void LSurface::InsertRow(int nRow, double dT) {
  const int R = RowsCnt(), C = ColsCnt();
  if (R < 2 || C < 2 || nRow < 1 || nRow > R - 1) return;
  auto* knots = new LDB<LPoint>(1);
  auto* curves = new LDB<LCurve>(1);
  m_aKnots.InsertAt(nRow, knots);
  m_aRowLines.InsertAt(nRow, curves);
  for (int c = 0; c < C; ++c) {
    knots->Add(split_across(ColCurve(*this, c, nRow - 1), dT, *m_aColLines.GetAt(c), nRow));
    if (c > 0) {
      // After the insertion the old row nRow is row nRow + 1.
      curves->Add(blended_curve(
          knots->GetAt(c - 1), knots->GetAt(c), c > 1 ? curves->GetAt(c - 2) : nullptr,
          *RowCurve(*this, nRow - 1, c - 1), *RowCurve(*this, nRow + 1, c - 1), dT));
    }
  }
  Build();
}

void LSurface::InsertCol(int nCol, double dT) {
  const int R = RowsCnt(), C = ColsCnt();
  if (R < 2 || C < 2 || nCol < 1 || nCol > C - 1) return;
  auto* curves = new LDB<LCurve>(1);
  m_aColLines.InsertAt(nCol, curves);
  for (int r = 0; r < R; ++r) {
    m_aKnots.GetAt(r)->InsertAt(
        nCol, split_across(RowCurve(*this, r, nCol - 1), dT, *m_aRowLines.GetAt(r), nCol));
    if (r > 0) {
      curves->Add(
          blended_curve(Knot(r - 1, nCol), Knot(r, nCol), r > 1 ? curves->GetAt(r - 2) : nullptr,
                        *ColCurve(*this, nCol - 1, r - 1), *ColCurve(*this, nCol + 1, r - 1), dT));
    }
  }
  Build();
}

void LSurface::RemoveRow(int nRow) {
  const int R = RowsCnt();
  if (nRow < 0 || nRow >= R) return;
  if (R <= 2) {
    delete this;
    return;
  }
  merge_across(m_aColLines, nRow, R - 1);
  delete_line(m_aRowLines, nRow);
  delete_line(m_aKnots, nRow);
  // The patches no longer match the grid.
  m_bDirty = 1;
}

int LSurface::RemoveColumn(int nCol) {
  const int C = ColsCnt();
  if (nCol < 0 || nCol >= C) return 0;
  if (C <= 2) {
    delete this;
    return 1;
  }
  // Row 0 of a surface region's surface is the region's border: a column
  // goes only when the border has already lost the curve for it.
  if (quorl::detail::FollowsSurfaceRegion(*this) && m_aRgns.GetAt(0)->m_aBorder.GetSize() >= C - 1)
    return 0;
  merge_across(m_aRowLines, nCol, C - 1);
  for (int r = 0; r < m_aKnots.GetSize(); ++r) {
    LDB<LPoint>& row = *m_aKnots.GetAt(r);
    delete row.GetAt(nCol);
    row.RemoveAt(nCol);
  }
  delete_line(m_aColLines, nCol);
  m_bDirty = 1;
  return 1;
}

void LSurface::RemoveCol(int nCol) { RemoveColumn(nCol); }

int LSurface::Split(LCurve* pCurve, LPoint& pt) {
  if (!pCurve) return 0;
  const GridPos inRow = quorl::detail::FindRowCurve(*this, pCurve);
  if (inRow.found()) {
    InsertCol(inRow.index + 1, pCurve->GetT(pt, 0));
    return 1;
  }
  const GridPos inCol = quorl::detail::FindColCurve(*this, pCurve);
  if (inCol.found()) {
    InsertRow(inCol.index + 1, pCurve->GetT(pt, 0));
    return 1;
  }
  return 0;
}

int LSurface::Remove(LPoint* pKnot) {
  const GridPos at = quorl::detail::FindKnot(*this, pKnot);
  if (!at.found()) return 0;
  const int R = RowsCnt(), C = ColsCnt();
  const bool innerRow = at.line > 0 && at.line<R - 1, innerCol = at.index> 0 && at.index < C - 1;
  if (!innerRow && !innerCol) return 0;  // a corner
  // Neither removal can end the surface: an inner line leaves at least two.
  if (innerRow) RemoveRow(at.line);
  const int removedCol = innerCol ? RemoveColumn(at.index) : 0;
  return innerRow || removedCol ? 1 : 0;
}

int LSurface::Remove(LCurve* pCurve) {
  if (!pCurve) return 0;
  const GridPos inRow = quorl::detail::FindRowCurve(*this, pCurve);
  if (inRow.found()) {
    if (RowsCnt() <= 2) return 0;
    RemoveRow(inRow.line);
    return 1;
  }
  const GridPos inCol = quorl::detail::FindColCurve(*this, pCurve);
  if (inCol.found() && ColsCnt() >= 3) return RemoveColumn(inCol.line);
  return 0;
}
