// LCurve: shapes that span more than one step: the spline fit of a chain
// of smooth-linked Bezier curves, and the saved shape that follows the end
// points as they move.
#include <quorl/model/LCurve.h>

#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LSpline.h>
#include <quorl/model/curve_p.h>
#include <quorl/model/rgn_hit_index_p.h>

#include <algorithm>
#include <cmath>

namespace {

// SaveShape keeps nothing for handles or chords shorter than this.
constexpr double kShortestSavedShape = 3.0;
// RestoreShape scales the saved handles by at most this factor.
constexpr double kLargestShapeScale = 8.0;

}  // namespace

void LCurve::AutoSmooth(LPoint* p1, LPoint* p2) {
  if (!m_pStart || !m_pEnd) return;
  const quorl::detail::SmoothChain chain = quorl::detail::CollectSmoothChain(*this, p1, p2);
  const std::size_t n = chain.curves.size();
  LPoint* first = chain.points.front();
  LPoint* last = chain.points.back();
  LSpline spline;
  for (LPoint* point : chain.points) spline.m_aCtlPts.Add(point);
  // At a stop point the chain keeps its handle and the spline leaves along
  // it; elsewhere the end is free.
  spline.m_szStart = p1 ? chain.curves.front()->GetOffset(first) : LSize();
  spline.m_szEnd = p2 ? chain.curves.back()->GetOffset(last) : LSize();
  // A spline that could not be solved (chain points in one place) leaves
  // the handles as they were.
  if (!spline.Build() || spline.m_aBeziers.GetSize() != static_cast<int>(n)) return;
  for (int i = 0; i < spline.m_aBeziers.GetSize(); ++i)
    for (const LPoint& q : spline.m_aBeziers[i].m_ptCtrl)
      if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
  for (std::size_t i = 0; i < n; ++i) {
    LCurve& c = *chain.curves[i];
    const LBezier& span = spline.m_aBeziers[static_cast<int>(i)];
    const LSize leaving = span.m_ptCtrl[1] - span.m_ptCtrl[0];
    const LSize arriving = span.m_ptCtrl[2] - span.m_ptCtrl[3];
    const bool keepLeaving = i == 0 && p1;
    const bool keepArriving = i == n - 1 && p2;
    // Span i leaves chain point i; a curve that runs against the chain has
    // its start handle at chain point i + 1.
    const bool alongChain = c.m_pStart == chain.points[i];
    if (!keepLeaving) (alongChain ? c.m_szStartOffset : c.m_szEndOffset) = leaving;
    if (!keepArriving) (alongChain ? c.m_szEndOffset : c.m_szStartOffset) = arriving;
    quorl::detail::NoteCurveOutlineChanged(&c);
  }
}

void LCurve::SaveShape() {
  m_bShapeSaved = 0;
  if (!m_pStart || !m_pEnd) return;
  if (m_szStartOffset.Length() < kShortestSavedShape ||
      m_szEndOffset.Length() < kShortestSavedShape ||
      m_pStart->Distance(*m_pEnd) < kShortestSavedShape)
    return;
  m_bShapeSaved = 1;
  m_szSavedStart = m_szStartOffset;
  m_szSavedEnd = (*m_pEnd + m_szEndOffset) - *m_pStart;
  m_szSavedChord = *m_pEnd - *m_pStart;
}

void LCurve::RestoreShape(const LPoint* pFixed) {
  const quorl::detail::CurveOutlineNote note(*this);
  if (!m_bShapeSaved || !m_pStart || !m_pEnd) return;
  const double length = m_pStart->Distance(*m_pEnd);
  if (length < kShortestSavedShape) return;
  const double k = std::min(length / m_szSavedChord.Length(), kLargestShapeScale);
  LSize start = m_szSavedStart * k;
  LSize end = m_szSavedEnd * k;
  const LSize chord = *m_pEnd - *m_pStart;
  const LPoint axis = m_szSavedChord * chord;
  const double turn = std::fabs(quorl::detail::AngleBetween(m_szSavedChord, chord));
  start.Rotation(axis, turn);
  end.Rotation(axis, turn);
  if (m_pStart != pFixed) m_szStartOffset = start;
  if (m_pEnd != pFixed) m_szEndOffset = end - chord;
}
