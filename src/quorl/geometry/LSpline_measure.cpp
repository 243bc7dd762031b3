// LSpline: drawing, hit tests, lengths along the spline and points at a
// length.
#include <quorl/geometry/LSpline.h>

#include <quorl/geometry/spline_p.h>

#include <utility>

using quorl::detail::kOnSplineTol;

void LSpline::Draw(CDC* pDC) {
  if (m_aCtlPts.GetSize() < 2) return;
  for (int i = 0; i < m_aBeziers.GetSize(); ++i) m_aBeziers[i].Draw(pDC);
}

// The spans are tried in order, so a point at a joint reports the earlier of the two spans; -1
// means no span has it, which includes a spline without spans.
int LSpline::IsOn(const LPoint& p, double tol, int b3D) {
  for (int i = 0; i < m_aBeziers.GetSize(); ++i)
    if (m_aBeziers[i].IsOn(p, tol, b3D)) return i;
  return -1;
}

LPoint LSpline::GetPt(const LPoint& p) {
  const int k = IsOn(p, kOnSplineTol, 1);
  if (k >= 0) return m_aBeziers[k].GetPt(p);
  // Off the spline: the nearest of the spans' nearest samples.
  LPoint best(p);
  // Negative until the first span is measured; with no spans the result stays p itself.
  double bestDist = -1;
  for (int i = 0; i < m_aBeziers.GetSize(); ++i) {
    const LPoint q = m_aBeziers[i].GetPt(p);
    const double d = q.Distance(p);
    if (bestDist < 0 || d < bestDist) {
      best = q;
      bestDist = d;
    }
  }
  return best;
}

double LSpline::GetLength(const LPoint& a, const LPoint& b) {
  // Tested before the hit tests, so equal points give 0 even when they lie off the spline, where
  // distinct ones give -1.
  if (a == b) return 0;
  int ia = IsOn(a, kOnSplineTol, 1);
  int ib = IsOn(b, kOnSplineTol, 1);
  if (ia < 0 || ib < 0) return -1;
  const LPoint* pa = &a;
  const LPoint* pb = &b;
  // Orders the ends by span, so the arguments may come either way round: spans 3 and 1 become the
  // rest of span 1, all of span 2 and span 3 up to tb.
  if (ia > ib) {
    std::swap(ia, ib);
    std::swap(pa, pb);
  }
  const double ta = m_aBeziers[ia].GetT(*pa, 1);
  const double tb = m_aBeziers[ib].GetT(*pb, 1);
  if (ia == ib) return m_aBeziers[ia].GetLength(ta, tb);
  double len = m_aBeziers[ia].GetLength(ta, 1);
  for (int i = ia + 1; i < ib; ++i) len += m_aBeziers[i].GetLength(0, 1);
  return len + m_aBeziers[ib].GetLength(0, tb);
}

double LSpline::GetLength(const LPoint& b) {
  if (m_aCtlPts.IsEmpty()) return -1;
  return GetLength(*m_aCtlPts[0], b);
}

double LSpline::GetLength() {
  double len = 0;
  for (int i = 0; i < m_aBeziers.GetSize(); ++i) len += m_aBeziers[i].GetLength(0, 1);
  return len;
}

// Walks the spans by their length tables; a length beyond the spline ends
// at the last control point.
int LSpline::GetLengthPt(LPoint& out, double len) {
  const int spans = m_aBeziers.GetSize();
  for (int i = 0; i < spans; ++i) {
    LBezier& span = m_aBeziers[i];
    // len is what remains from this span's start: with spans of 10 and 20, a length of 25 leaves
    // 15 for the second.
    if (span.m_dLength >= len) {
      span.GetLengthPt(0, out, len);
      return 1;
    }
    if (i == spans - 1) {
      out = span.m_ptCtrl[3];
      return 1;
    }
    len -= span.m_dLength;
  }
  return 1;
}
