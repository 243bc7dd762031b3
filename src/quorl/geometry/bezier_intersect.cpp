// LBezier's intersections: with a line, with a circle, and with another
// segment by subdividing the receiver's monotonic pieces.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/bezier_p.h>

#include <cmath>

namespace {

// The root scan's step over the parameter.
constexpr double kScanStep = 0.02;
// A piece whose chord is shorter than this is a leaf of the subdivision.
constexpr double kLeafChord = 0.1;
// Crossing points closer than this to the last one kept are merged into it.
constexpr double kMergeDistance = 0.5;

// The root tolerance: the reciprocal of the control polygon's length.
double root_tolerance(const LPoint (&p)[4]) {
  return 1 / (p[0].Distance(p[1]) + p[1].Distance(p[2]) + p[2].Distance(p[3]));
}

// Where the subdivision puts its leaves: a bounded list of parameters, or
// the merged crossing points.
class LeafSink {
 public:
  virtual ~LeafSink() = default;
  virtual bool Full() const = 0;
  virtual void Add(double t) = 0;
};

class ParameterSink final : public LeafSink {
 public:
  ParameterSink(double* ts, int& count, int capacity) : m_ts(ts), m_count(count), m_capacity(capacity) {}
  bool Full() const override { return m_count >= m_capacity; }
  void Add(double t) override { m_ts[m_count++] = t; }

 private:
  double* m_ts;
  int& m_count;
  int m_capacity;
};

class MergedPointSink final : public LeafSink {
 public:
  MergedPointSink(const LBezier& curve, LPoint* pts) : m_curve(curve), m_pts(pts) {}
  bool Full() const override { return m_full; }
  void Add(double t) override {
    const LPoint q = m_curve.GetPt(t);
    if (m_count > 0 && m_pts[m_count - 1].Distance(q) <= kMergeDistance) return;
    if (m_count == LBezier::kMaxCrossings) {
      m_full = true;  // a point that no longer fits: the rest would follow it
      return;
    }
    m_pts[m_count++] = q;
  }
  int Count() const { return m_count; }

 private:
  const LBezier& m_curve;
  LPoint* m_pts;
  int m_count = 0;
  bool m_full = false;
};

// The extents of the segment a->b, each replaced by 1 when below 1 in magnitude.
void unit_extents(const LPoint& a, const LPoint& b, double& ex, double& ey) {
  ex = b.x - a.x;
  ey = b.y - a.y;
  if (std::fabs(ex) < 1) ex = 1;
  if (std::fabs(ey) < 1) ey = 1;
}

// 1 when one of the curve points at ts lies along the segment from a with
// the extents (ex, ey), measured on x or on y.
int point_along(const LBezier& curve, const LPoint& a, double ex, double ey, bool alongX,
                const double* ts, int n) {
  for (int i = 0; i < n; ++i) {
    const double u = alongX ? (quorl::detail::polynomial_at(curve.m_dCoefX, ts[i]) - a.x) / ex
                            : (quorl::detail::polynomial_at(curve.m_dCoefY, ts[i]) - a.y) / ey;
    if (0 <= u && u <= 1) return 1;
  }
  return 0;
}

// Whether the other curve crosses the rectangle edge a->b: one of its
// crossings with the edge's line lies along the edge, measured on the
// edge's own direction; an edge shorter than a unit counts as a unit long.
bool edge_crossed(const LBezier& other, const LPoint& a, const LPoint& b) {
  double tt[3];
  const int r = other.Intersect(a, b, tt);
  double ex, ey;
  unit_extents(a, b, ex, ey);
  const bool alongX = std::fabs(b.y - a.y) < std::fabs(b.x - a.x);
  return point_along(other, a, ex, ey, alongX, tt, r);
}

// Where a piece of the subdivision comes from.
enum class Piece {
  kMonotonic,  // a whole monotonic piece, where the search starts
  kHalf,       // a half of a piece whose rectangle the other curve crossed
};

// The subdivision of the receiver's piece [ta, tb]: a piece whose outline
// rectangle the other curve crosses is halved, the first half first; the
// second half is searched only when the first is not itself a leaf. Within
// a crossed piece, a half whose rectangle is smaller than one unit in both
// directions counts as crossed without a test.
int subdivide(const LBezier& self, double ta, double tb, const LBezier& other, LeafSink& sink,
              Piece piece) {
  if (sink.Full()) return 0;
  const LPoint a = self.GetPt(ta), b = self.GetPt(tb);
  const double tm = (ta + tb) / 2;
  if (a.Distance(b) < kLeafChord) {
    sink.Add(tm);
    return 1;
  }
  // On a monotonic piece the rectangle spanned by its ends contains it.
  bool crossed = piece == Piece::kHalf && std::fabs(b.x - a.x) < 1 && std::fabs(b.y - a.y) < 1;
  const LPoint corners[5] = {LPoint(a.x, b.y, 0), a, LPoint(b.x, a.y, 0), b, LPoint(a.x, b.y, 0)};
  for (int i = 0; i < 4 && !crossed; ++i) crossed = edge_crossed(other, corners[i], corners[i + 1]);
  if (crossed && !subdivide(self, ta, tm, other, sink, Piece::kHalf))
    subdivide(self, tm, tb, other, sink, Piece::kHalf);
  return 0;
}

// The subdivision over the monotonic pieces between the stationary parameters.
void subdivide_pieces(const LBezier& self, const LBezier& other, LeafSink& sink) {
  double breaks[6];
  breaks[0] = 0;
  const int n = self.GetZhuPt(breaks + 1);
  breaks[n + 1] = 1;
  for (int i = 0; i <= n; ++i)
    subdivide(self, breaks[i], breaks[i + 1], other, sink, Piece::kMonotonic);
}

}  // namespace

int LBezier::Intersect(const LPoint& a, const LPoint& b, double* ts) const {
  if (a == b) return 0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // dy (x(t) - a.x) - dx (y(t) - a.y): zero where the curve meets the line.
  const double c[4] = {dy * (m_dCoefX[3] - a.x) - dx * (m_dCoefY[3] - a.y),
                       dy * m_dCoefX[2] - dx * m_dCoefY[2], dy * m_dCoefX[1] - dx * m_dCoefY[1],
                       dy * m_dCoefX[0] - dx * m_dCoefY[0]};
  double roots[3];
  double m[2] = {3, 0};
  fadhrt(0, 1, kScanStep, root_tolerance(m_ptCtrl), roots, m, c, 3);
  int count = 0;
  for (int i = 0; i < static_cast<int>(m[1]); ++i)
    if (0 <= roots[i] && roots[i] <= 1) ts[count++] = roots[i];
  return count;
}

int LBezier::Intersect(const LPoint& a, const LPoint& b, LPoint* pts) const {
  double ts[3];
  const int n = Intersect(a, b, ts);
  for (int i = 0; i < n; ++i) pts[i] = GetPt(ts[i]);
  return n;
}

int LBezier::Intersect(const LArc& arc, double* ts) const {
  const double ax = m_dCoefX[0], bx = m_dCoefX[1], cx = m_dCoefX[2], dx = m_dCoefX[3];
  const double ay = m_dCoefY[0], by = m_dCoefY[1], cy = m_dCoefY[2], dy = m_dCoefY[3];
  const double xc = arc.m_ptCenter.x, yc = arc.m_ptCenter.y, r = arc.m_dRadius;
  // (x(t) - xc)^2 + (y(t) - yc)^2 - r^2, degree 6.
  const double c[7] = {
      dx * dx + dy * dy + xc * xc + yc * yc - 2 * (xc * dx + yc * dy) - r * r,
      2 * (cx * dx + cy * dy - xc * cx - yc * cy),
      2 * (bx * dx + by * dy - xc * bx - yc * by) + cx * cx + cy * cy,
      2 * (ax * dx + bx * cx + ay * dy + by * cy - xc * ax - yc * ay),
      2 * (ax * cx + ay * cy) + bx * bx + by * by,
      2 * (ax * bx + ay * by),
      ax * ax + ay * ay};
  double m[2] = {6, 0};
  fadhrt(0, 1, kScanStep, root_tolerance(m_ptCtrl), ts, m, c, 6);
  return static_cast<int>(m[1]);
}

int LBezier::Intersect(const LBezier& other, double* ts, int nMax) const {
  int count = 0;
  ParameterSink sink(ts, count, nMax);
  subdivide_pieces(*this, other, sink);
  return count;
}

int LBezier::Intersect(const LBezier& other, LPoint* pts) const {
  MergedPointSink sink(*this, pts);
  subdivide_pieces(*this, other, sink);
  return sink.Count();
}

int LBezier::Box(double ta, double tb, double* ts, int& count, const LBezier& other, int nMax) const {
  ParameterSink sink(ts, count, nMax);
  return subdivide(*this, ta, tb, other, sink, Piece::kMonotonic);
}

int LBezier::IsPtOnLine(const LPoint& a, const LPoint& b, const double* ts, int n) const {
  double ex, ey;
  unit_extents(a, b, ex, ey);
  if (ex == 1 && ey == 1) return 1;
  return point_along(*this, a, ex, ey, std::fabs(ey) < std::fabs(ex), ts, n);
}
