// LCurve: cutting a curve in two at a node and merging two curves that
// meet, with all the relinking of nodes, neighbours and regions.
#include <quorl/model/LCurve.h>

#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/curve_p.h>
#include <quorl/model/rgn_hit_index_p.h>

#include <algorithm>
#include <vector>

using quorl::detail::kStyleArc;
using quorl::detail::kStyleBezier;
using quorl::detail::kStyleLine;

namespace {

// neighbour's link at node, when it is `from`, now refers to `to`.
void RedirectLink(LCurve& neighbour, const LPoint* node, const LCurve* from, LCurve* to) {
  if (neighbour.m_pStart == node && neighbour.m_pStartLine == from) neighbour.m_pStartLine = to;
  if (neighbour.m_pEnd == node && neighbour.m_pEndLine == from) neighbour.m_pEndLine = to;
}

// Clears the links between a and b at node on both sides, without the
// corner turning of a broken link.
void Dissolve(LCurve& a, LCurve& b, const LPoint* node) {
  RedirectLink(a, node, &b, nullptr);
  RedirectLink(b, node, &a, nullptr);
}

}  // namespace

LCurve* LCurve::Split(LPoint* p) {
  const quorl::detail::CurveOutlineNote note(*this);
  // The cut needs a node strictly between the ends.
  if (!p || !m_pStart || !m_pEnd || p == m_pStart || p == m_pEnd) return nullptr;
  // The halves' shared node belongs to the curve's layer like its ends.
  if (m_pLayer && p->m_pLayer != m_pLayer) m_pLayer->Add(p);
  LCurve* n = new LCurve(m_pLayer, kStyleLine);
  LPoint* oldEnd = m_pEnd;
  if (m_nStyle == kStyleArc) {
    // Both parts keep the centre and radius of the whole arc.
    LArc arc = quorl::detail::CurveArc(*this);
    if (!quorl::detail::IsDegenerate(arc)) {
      arc.m_ptEnd = *p;
      arc.m_dRadius = arc.m_ptCenter.Distance(arc.m_ptStart);
      m_szStartOffset.cx = arc.GetHeight();
      arc.m_ptStart = *p;
      arc.m_ptEnd = *oldEnd;
      n->m_szStartOffset.cx = arc.GetHeight();
    } else {
      m_szStartOffset.cx = 0;
    }
  } else if (m_nStyle != kStyleLine) {
    LBezier first, second;
    LBezier(*m_pStart, *m_pStart + m_szStartOffset, *m_pEnd + m_szEndOffset, *m_pEnd)
        .Split(first, second, *p);
    m_szStartOffset = first.m_ptCtrl[1] - first.m_ptCtrl[0];
    m_szEndOffset = first.m_ptCtrl[2] - first.m_ptCtrl[3];
    n->m_szStartOffset = second.m_ptCtrl[1] - second.m_ptCtrl[0];
    n->m_szEndOffset = second.m_ptCtrl[2] - second.m_ptCtrl[3];
  }
  n->m_nStyle = m_nStyle;
  n->m_pStart = p;
  n->m_pEnd = oldEnd;
  // The halves of a curved curve stay joined; a straight cut is a corner.
  const bool joined = m_nStyle != kStyleLine;
  n->m_pStartLine = joined ? this : nullptr;
  n->m_pEndLine = m_pEndLine;
  if (m_pEndLine) RedirectLink(*m_pEndLine, oldEnd, this, n);
  m_pEnd = p;
  m_pEndLine = joined ? n : nullptr;
  p->m_aLines.Add(this);
  p->m_aLines.Add(n);
  oldEnd->m_aLines.Remove(this);
  oldEnd->m_aLines.Add(n);
  const std::vector<LRgn*> regions(m_aRgns.GetData(), m_aRgns.GetData() + m_aRgns.GetSize());
  for (LRgn* region : regions) region->InsertBorderLine(n);
  SmoothStart();
  n->SmoothEnd();
  return n;
}

int LCurve::Coalition(LCurve* c) {
  const quorl::detail::CurveOutlineNote note(*this);
  if (!c || c == this || !m_pStart || !m_pEnd || !c->m_pStart || !c->m_pEnd) return 0;
  // Two curves between the same two nodes would close onto one curve.
  if (c->GetOtherPoint(m_pStart) == m_pEnd) return 0;
  enum class Join { kStartStart, kStartEnd, kEndStart, kEndEnd };
  Join join;
  if (m_pStart == c->m_pStart)
    join = Join::kStartStart;
  else if (m_pStart == c->m_pEnd)
    join = Join::kStartEnd;
  else if (m_pEnd == c->m_pStart)
    join = Join::kEndStart;
  else if (m_pEnd == c->m_pEnd)
    join = Join::kEndEnd;
  else
    return 0;
  m_nStyle = std::max(m_nStyle, c->m_nStyle);
  // This curve keeps its own far handle and takes c's far handle, each read
  // under the raised style; offsets are assigned start first, so an arc's
  // end direction already sees the new start offset.
  const bool atStart = join == Join::kStartStart || join == Join::kStartEnd;
  const bool cFarIsEnd = join == Join::kStartStart || join == Join::kEndStart;
  LPoint* shared = atStart ? m_pStart : m_pEnd;
  LPoint* far = cFarIsEnd ? c->m_pEnd : c->m_pStart;
  LCurve* farNeighbour = cFarIsEnd ? c->m_pEndLine : c->m_pStartLine;
  const LSize cFarHandle = (cFarIsEnd ? c->GetEndDirect() : c->GetStartDirect()) - *far;
  if (atStart) {
    m_szStartOffset = cFarHandle;
    m_szEndOffset = GetEndDirect() - *m_pEnd;
  } else {
    m_szStartOffset = GetStartDirect() - *m_pStart;
    m_szEndOffset = cFarHandle;
  }
  // The joint disappears: a link between the two curves there goes without
  // turning a handle, so the merged curve keeps both outer handles. The far
  // neighbour's link moves from c to this curve; no user broke it, so its
  // handle does not take a corner turn either.
  Dissolve(*this, *c, shared);
  if (farNeighbour) Dissolve(*farNeighbour, *c, far);
  if (atStart) {
    SetStartPoint(far);
    SetStartLine(farNeighbour);
  } else {
    SetEndPoint(far);
    SetEndLine(farNeighbour);
  }
  return 1;
}
