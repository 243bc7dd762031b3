// LSpline: snapping a point onto the spline and cutting the spline in two.
#include <quorl/geometry/LSpline.h>

#include <quorl/geometry/spline_p.h>

using quorl::detail::kOnSplineTol;

// The point's share of the chord distances to the span's ends becomes its
// share of the span's length.
int LSpline::KeepPtOnLine(LPoint& p, int i) {
  if (i < 0 || i + 1 >= m_aCtlPts.GetSize()) return 0;
  const LPoint start = *m_aCtlPts[i];
  const LPoint end = *m_aCtlPts[i + 1];
  const double d1 = p.Distance(start);
  const double d2 = p.Distance(end);
  const double spanLen = GetLength(start, end);
  const double before = GetLength(start);
  if (spanLen < 0 || before < 0) return 0;  // spans not built for these points
  const double share = d1 + d2 > 0 ? d1 / (d1 + d2) : 0;
  return GetLengthPt(p, before + share * spanLen);
}

// Tries the two spans that meet at the nearest control point (the first and
// the last span when that is an end) and keeps the nearer result.
int LSpline::KeepPtOnLine(LPoint& p) {
  const int n = m_aCtlPts.GetSize();
  if (n < 2) return 0;
  int nearest = 0;
  double nearestDist = p.Distance(*m_aCtlPts[0]);
  for (int k = 1; k < n; ++k) {
    const double d = p.Distance(*m_aCtlPts[k]);
    if (d < nearestDist) {
      nearest = k;
      nearestDist = d;
    }
  }
  const bool inner = nearest > 0 && nearest < n - 1;
  const LPoint given(p);
  LPoint a(p), b(p);
  const int okA = KeepPtOnLine(a, inner ? nearest - 1 : 0);
  const int okB = KeepPtOnLine(b, inner ? nearest : n - 2);
  if (!okA && !okB) return 0;
  if (okA && (!okB || a.Distance(given) < b.Distance(given)))
    p = a;
  else
    p = b;
  return 1;
}

int LSpline::Split(LSpline& first, LSpline& second, const LPoint& p) {
  if (&first == this || &second == this || &first == &second) return 0;
  const int n = m_aCtlPts.GetSize();
  if (m_aBeziers.GetSize() != n - 1) return 0;  // not built
  const int k = IsOn(p, kOnSplineTol, 1);
  if (k < 0) return 0;
  LPoint* firstCut = first.m_aCtlPts.GetSize() > k + 1 ? first.m_aCtlPts[k + 1] : nullptr;
  LPoint* secondCut = second.m_aCtlPts.IsEmpty() ? nullptr : second.m_aCtlPts[0];
  if (!firstCut || !secondCut) return 0;

  LBezier& span = m_aBeziers[k];
  span.Build();
  LBezier head, tail;
  span.Split(head, tail, p);
  head.Build();
  tail.Build();
  // Both parts end where the halves meet, so each keeps its control points
  // at the ends of its spans.
  const LPoint cut = head.m_ptCtrl[3];

  first.m_aCtlPts.SetSize(k + 2);
  for (int i = 0; i <= k; ++i) first.m_aCtlPts[i] = m_aCtlPts[i];
  *firstCut = cut;
  first.m_aBeziers.SetSize(k + 1);
  for (int i = 0; i < k; ++i) first.m_aBeziers[i] = m_aBeziers[i];
  first.m_aBeziers[k] = head;

  second.m_aCtlPts.SetSize(n - k);
  for (int i = 1; i < n - k; ++i) second.m_aCtlPts[i] = m_aCtlPts[k + i];
  *secondCut = cut;
  second.m_aBeziers.SetSize(n - k - 1);
  second.m_aBeziers[0] = tail;
  for (int i = 1; i < n - k - 1; ++i) second.m_aBeziers[i] = m_aBeziers[k + i];
  return 1;
}
