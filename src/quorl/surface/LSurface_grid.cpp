// LSurface: lifetime and registration, deep copies, linking the grid,
// building the patches, and access to knots, centre and box.
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/surface_p.h>

#include <algorithm>

using quorl::detail::ColCurve;
using quorl::detail::RowCurve;

namespace {

// A new owning list of copies of src's curves: style and handles only,
// no end points or neighbours yet.
LDB<LCurve>* copy_curves(const LDB<LCurve>& src) {
  auto* list = new LDB<LCurve>(1);
  for (int i = 0; i < src.GetSize(); ++i) {
    auto* c = new LCurve(nullptr, src.GetAt(i)->m_nStyle);
    *c = *src.GetAt(i);
    list->Add(c);
  }
  return list;
}

// Gives `dst` (emptied) copies of the grid of `src`.
void copy_grid(LSurface& dst, const LSurface& src) {
  dst.Clear();
  for (int r = 0; r < src.m_aKnots.GetSize(); ++r) {
    const LDB<LPoint>& row = *src.m_aKnots.GetAt(r);
    auto* copy = new LDB<LPoint>(1);
    for (int c = 0; c < row.GetSize(); ++c) copy->Add(new LPoint(*row.GetAt(c)));
    dst.m_aKnots.Add(copy);
  }
  for (int r = 0; r < src.m_aRowLines.GetSize(); ++r)
    dst.m_aRowLines.Add(copy_curves(*src.m_aRowLines.GetAt(r)));
  for (int c = 0; c < src.m_aColLines.GetSize(); ++c)
    dst.m_aColLines.Add(copy_curves(*src.m_aColLines.GetAt(c)));
}

// Sets the end points and neighbours of a line of curves running through
// the knots knot(0), knot(1), ...
template <class KnotAt>
void link_line(LDB<LCurve>& curves, KnotAt knot) {
  const int n = curves.GetSize();
  for (int k = 0; k < n; ++k) {
    LCurve* c = curves.GetAt(k);
    c->SetStartPoint(knot(k));
    c->SetEndPoint(knot(k + 1));
    c->m_pStartLine = k > 0 ? curves.GetAt(k - 1) : nullptr;
    c->m_pEndLine = k + 1 < n ? curves.GetAt(k + 1) : nullptr;
  }
}

}  // namespace

int LSurface::m_nZRow = -1;
int LSurface::m_nZCol = -1;
LDB<LPoint> LSurface::m_aZKnots(1);
LDB<LCurve> LSurface::m_aZLines(1);
double LSurface::m_dXZBase = 0;
double LSurface::m_dYZBase = 0;
const LSurface* LSurface::s_pZSurface = nullptr;

LSurface::LSurface(LRgn* pRgn) : m_aKnots(1), m_aRowLines(1), m_aColLines(1) {
  LLayer::DBSurface.Add(this);
  if (pRgn) pRgn->SetSurface(this);
}

LSurface::LSurface(const LSurface& s) : LSurface(nullptr) {
  m_dwType = s.m_dwType;
  copy_grid(*this, s);
  Link();
  Build();
}

LSurface& LSurface::operator=(const LSurface& s) {
  if (&s == this) return *this;
  m_dwType = s.m_dwType;
  copy_grid(*this, s);
  Link();
  Build();
  return *this;
}

LSurface::~LSurface() {
  // The undo records' data blocks are this surface's: free them while the
  // surface can still do so.
  ReleaseRecords();
  // A profile of this surface can no longer be taken back.
  if (s_pZSurface == this) {
    m_aZLines.RemoveAll();
    m_aZKnots.RemoveAll();
    m_nZRow = m_nZCol = -1;
    s_pZSurface = nullptr;
  }
  LLayer::DBSurface.Remove(this);
  for (int i = 0; i < m_aRgns.GetSize(); ++i)
    if (LRgn* rgn = m_aRgns.GetAt(i)) rgn->m_pSurface = nullptr;
  delete[] m_pPatches;
  delete[] m_pColWidth;
  delete[] m_pRowHeight;
}

void LSurface::Clear() {
  // Curves first: they point at the knots, not the other way round.
  m_aRowLines.RemoveAll();
  m_aColLines.RemoveAll();
  m_aKnots.RemoveAll();
}

void LSurface::Link() {
  for (int r = 0; r < m_aRowLines.GetSize(); ++r)
    link_line(*m_aRowLines.GetAt(r), [&](int k) { return Knot(r, k); });
  for (int c = 0; c < m_aColLines.GetSize(); ++c)
    link_line(*m_aColLines.GetAt(c), [&](int k) { return Knot(k, c); });
}

void LSurface::Build() {
  const int R = RowsCnt(), C = ColsCnt();
  if (R < 2 || C < 2) return;
  delete[] m_pColWidth;
  delete[] m_pRowHeight;
  delete[] m_pPatches;
  m_pColWidth = new double[C - 1];
  m_pRowHeight = new double[R - 1];
  m_pPatches = new LBezierSurface[(R - 1) * (C - 1)];
  for (int k = 0; k < C - 1; ++k) {
    m_pColWidth[k] = 0;
    for (int r = 0; r < R; ++r)
      m_pColWidth[k] = std::max(m_pColWidth[k], RowCurve(*this, r, k)->GetLength());
  }
  for (int j = 0; j < R - 1; ++j) {
    m_pRowHeight[j] = 0;
    for (int c = 0; c < C; ++c)
      m_pRowHeight[j] = std::max(m_pRowHeight[j], ColCurve(*this, c, j)->GetLength());
  }
  for (int j = 0; j < R - 1; ++j)
    for (int k = 0; k < C - 1; ++k)
      m_pPatches[j * (C - 1) + k].Create(RowCurve(*this, j, k), RowCurve(*this, j + 1, k),
                                         ColCurve(*this, k, j), ColCurve(*this, k + 1, j));
  m_bDirty = 0;
}

LPoint* LSurface::Knot(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= m_aKnots.GetSize()) return nullptr;
  const LDB<LPoint>* row = m_aKnots.GetAt(nRow);
  return nCol >= 0 && nCol < row->GetSize() ? row->GetAt(nCol) : nullptr;
}

LPoint LSurface::GetCenter() const {
  const int R = RowsCnt(), C = ColsCnt();
  if (R < 1 || C < 1) return LPoint(0, 0, 0);
  // With an odd count the two middle indices coincide and that knot counts twice.
  const int r0 = (R - 1) / 2, r1 = R / 2, c0 = (C - 1) / 2, c1 = C / 2;
  return (*Knot(r0, c0) + *Knot(r0, c1) + *Knot(r1, c0) + *Knot(r1, c1)) / 4.0;
}

LRect LSurface::GetBoundBox() const {
  const LPoint* first = Knot(0, 0);
  if (!first) return LRect(0, 0, 0, 0);
  LRect box(first->x, first->y, first->x, first->y);
  for (int r = 0; r < m_aKnots.GetSize(); ++r) {
    const LDB<LPoint>& row = *m_aKnots.GetAt(r);
    for (int c = 0; c < row.GetSize(); ++c) {
      const LPoint& p = *row.GetAt(c);
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
  }
  return box;
}

int LSurface::IsValidPtr(const LPoint* p) const {
  return p && quorl::detail::FindKnot(*this, p).found() ? 1 : 0;
}

int LSurface::IsValidPtr(const LCurve* p) const {
  return p && (quorl::detail::FindRowCurve(*this, p).found() ||
               quorl::detail::FindColCurve(*this, p).found())
             ? 1
             : 0;
}

namespace quorl::detail {

namespace {

GridPos find_in(const LDB<LDB<LCurve>>& lists, const LCurve* c) {
  for (int i = 0; i < lists.GetSize(); ++i) {
    const int k = lists.GetAt(i)->Find(c);
    if (k >= 0) return {i, k};
  }
  return {};
}

}  // namespace

GridPos FindKnot(const LSurface& s, const LPoint* p) {
  for (int r = 0; r < s.m_aKnots.GetSize(); ++r) {
    const int c = s.m_aKnots.GetAt(r)->Find(p);
    if (c >= 0) return {r, c};
  }
  return {};
}

GridPos FindRowCurve(const LSurface& s, const LCurve* c) { return find_in(s.m_aRowLines, c); }

GridPos FindColCurve(const LSurface& s, const LCurve* c) { return find_in(s.m_aColLines, c); }

bool FollowsSurfaceRegion(const LSurface& s) {
  return s.m_aRgns.GetSize() > 0 && s.m_aRgns.GetAt(0) &&
         s.m_aRgns.GetAt(0)->m_dwType == kRgnSurface;
}

LPoint* ChainStart(const LDB<LCurve>& chain) {
  if (chain.GetSize() < 1 || !chain.GetAt(0)) return nullptr;
  const LCurve* first = chain.GetAt(0);
  // The chain leaves the first curve at the end it shares with the second.
  if (chain.GetSize() >= 2 && chain.GetAt(1) && chain.GetAt(1)->GetOtherPoint(first->m_pEnd))
    return first->m_pStart;
  return chain.GetSize() >= 2 ? first->m_pEnd : first->m_pStart;
}

}  // namespace quorl::detail
