// The segment-segment intersection written out step by step, as the
// reference that the library's faster subdivision must match bit for bit:
// line crossings by the generic root scan (LBezier::fadhrt), every edge of
// every rectangle tested in order.
#pragma once

#include <quorl/geometry/LBezier.h>

#include <cmath>
#include <vector>

namespace reference {

inline double PolynomialAt(const double coef[4], double t) {
  return coef[0] * t * t * t + coef[1] * t * t + coef[2] * t + coef[3];
}

// The other curve's parameters on the infinite line a->b, in [0, 1].
inline int LineRoots(const LBezier& c, const LPoint& a, const LPoint& b, double* ts) {
  if (a == b) return 0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double* X = c.m_dCoefX;
  const double* Y = c.m_dCoefY;
  const double coef[4] = {dy * (X[3] - a.x) - dx * (Y[3] - a.y), dy * X[2] - dx * Y[2],
                          dy * X[1] - dx * Y[1], dy * X[0] - dx * Y[0]};
  const LPoint* p = c.m_ptCtrl;
  const double eps = 1 / (p[0].Distance(p[1]) + p[1].Distance(p[2]) + p[2].Distance(p[3]));
  double roots[3];
  double m[2] = {3, 0};
  LBezier::fadhrt(0, 1, 0.02, eps, roots, m, coef, 3);
  int n = 0;
  for (int i = 0; i < static_cast<int>(m[1]); ++i)
    if (0 <= roots[i] && roots[i] <= 1) ts[n++] = roots[i];
  return n;
}

// Whether the other curve crosses the rectangle edge a->b: a crossing with
// the edge's line lies along the edge on the edge's own direction, an edge
// shorter than a unit counting as a unit long.
inline bool EdgeCrossed(const LBezier& other, const LPoint& a, const LPoint& b) {
  double tt[3];
  const int r = LineRoots(other, a, b, tt);
  double ex = b.x - a.x, ey = b.y - a.y;
  if (std::fabs(ex) < 1) ex = 1;
  if (std::fabs(ey) < 1) ey = 1;
  const bool alongX = std::fabs(b.y - a.y) < std::fabs(b.x - a.x);
  for (int i = 0; i < r; ++i) {
    const double u = alongX ? (PolynomialAt(other.m_dCoefX, tt[i]) - a.x) / ex
                            : (PolynomialAt(other.m_dCoefY, tt[i]) - a.y) / ey;
    if (0 <= u && u <= 1) return true;
  }
  return false;
}

struct Leaves {
  std::vector<double> ts;
  std::size_t capacity;
};

inline int Subdivide(const LBezier& self, double ta, double tb, const LBezier& other, Leaves& out,
                     bool monotonic) {
  if (out.ts.size() >= out.capacity) return 0;
  const LPoint a = self.GetPt(ta), b = self.GetPt(tb);
  const double tm = (ta + tb) / 2;
  if (a.Distance(b) < 0.1) {
    out.ts.push_back(tm);
    return 1;
  }
  bool crossed = !monotonic && std::fabs(b.x - a.x) < 1 && std::fabs(b.y - a.y) < 1;
  const LPoint c[5] = {LPoint(a.x, b.y, 0), a, LPoint(b.x, a.y, 0), b, LPoint(a.x, b.y, 0)};
  for (int i = 0; i < 4 && !crossed; ++i) crossed = EdgeCrossed(other, c[i], c[i + 1]);
  if (crossed && !Subdivide(self, ta, tm, other, out, false))
    Subdivide(self, tm, tb, other, out, false);
  return 0;
}

// The raw leaf parameters, at most `capacity` of them.
inline std::vector<double> Parameters(const LBezier& self, const LBezier& other,
                                      std::size_t capacity) {
  Leaves out{{}, capacity};
  double breaks[6];
  breaks[0] = 0;
  const int n = self.GetZhuPt(breaks + 1);
  breaks[n + 1] = 1;
  for (int i = 0; i <= n; ++i) Subdivide(self, breaks[i], breaks[i + 1], other, out, true);
  return out.ts;
}

// The merged points: each leaf's point is kept when it lies more than 0.5
// from the last point kept, up to LBezier::kMaxCrossings points.
inline std::vector<LPoint> Points(const LBezier& self, const LBezier& other) {
  std::vector<LPoint> pts;
  for (double t : Parameters(self, other, 1u << 20)) {
    const LPoint q = self.GetPt(t);
    if (!pts.empty() && pts.back().Distance(q) <= 0.5) continue;
    if (pts.size() == LBezier::kMaxCrossings) break;
    pts.push_back(q);
  }
  return pts;
}

}  // namespace reference
