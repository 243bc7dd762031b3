// LBezier's intersections: with a line, with a circle, and with another
// segment by subdividing the receiver's monotonic pieces.
//
// The subdivision asks, for every edge of every rectangle, where the other
// curve meets the edge's line; that line scan is what costs. The crossing
// index of the other curve lets it skip edges the curve cannot cross and
// the stretches of a scan where the curve keeps clear of the line, without
// changing a single result (the tests hold the plain version beside it).
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/bezier_p.h>
#include <quorl/geometry/crossing_index_p.h>
#include <quorl/geometry/root_scan_p.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using quorl::detail::Vec3;

namespace {

// The root scan's step over the parameter.
constexpr double kScanStep = 0.02;
// The root scan evaluates its polynomial up to this parameter: it runs
// while the position is at most 1.01, a step of 0.02 and half a step beyond.
constexpr double kScanReach = 1.05;
// Rounding in the polynomial and in its bounds stays far below this share
// of the size of its terms.
constexpr double kRoundingShare = 1e-12;
// A piece whose chord is shorter than this is a leaf of the subdivision.
constexpr double kLeafChord = 0.1;
// Squared chords below the first are surely shorter than kLeafChord, above
// the second surely not (the square root is correctly rounded).
constexpr double kSurelyLeaf = kLeafChord * kLeafChord * (1 - 1e-9);
constexpr double kSurelyNoLeaf = kLeafChord * kLeafChord * (1 + 1e-9);
// Positions of the scan from 0 that ScanGrid holds: past the reach of every quiet run.
constexpr int kGridPositions = 56;
constexpr double kStepsPerUnit = 1 / kScanStep;
// Crossing points closer than this to the last one kept are merged into it.
constexpr double kMergeDistance = 0.5;

bool same_point(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The root tolerance: the reciprocal of the control polygon's length.
double root_tolerance(const LPoint (&p)[4]) {
  return 1 / (p[0].Distance(p[1]) + p[1].Distance(p[2]) + p[2].Distance(p[3]));
}

// c[0] + c[1] z + c[2] z^2 + c[3] z^3, rounded as the root scan's
// polynomial rounds it (its terms of degree 4 to 6 add zeros, which change
// no decision of the scan).
inline double cubic_at(const double c[4], double z) {
  const double z2 = z * z, z3 = z2 * z;
  return c[0] + c[1] * z + c[2] * z2 + c[3] * z3;
}

// Whether the cubic keeps one sign with |value| >= eps on [z, kScanReach],
// the rest of the scan's reach, so that the scan can find no root there:
// its Bernstein coefficients on that interval bound it, with room for
// rounding both in them and in the scan's own evaluation.
bool root_free(const double c[4], double eps, double z = 0) {
  // The cubic about z, scaled to the interval: a0 + a1 s + a2 s^2 + a3 s^3, s in [0, 1].
  const double w = kScanReach - z;
  const double a0 = cubic_at(c, z);
  const double a1 = (c[1] + 2 * c[2] * z + 3 * c[3] * z * z) * w;
  const double a2 = (c[2] + 3 * c[3] * z) * w * w;
  const double a3 = c[3] * w * w * w;
  const double b[4] = {a0, a0 + a1 / 3, a0 + (2 * a1 + a2) / 3, a0 + a1 + a2 + a3};
  const double terms =
      std::fabs(c[0]) +
      (std::fabs(c[1]) + (std::fabs(c[2]) + std::fabs(c[3]) * kScanReach) * kScanReach) *
          kScanReach;
  const double margin = kRoundingShare * 8 * terms;
  const double lo = std::min(std::min(b[0], b[1]), std::min(b[2], b[3]));
  const double hi = std::max(std::max(b[0], b[1]), std::max(b[2], b[3]));
  return lo - margin >= eps || hi + margin <= -eps;
}

// Whether the chord a->b is shorter than kLeafChord; the square root only
// where the squared length is too close to tell.
bool is_leaf_chord(const Vec3& a, const Vec3& b) {
  const double d2 = quorl::detail::squared_distance(a, b);
  if (d2 < kSurelyLeaf) return true;
  if (d2 > kSurelyNoLeaf) return false;
  return std::sqrt(d2) < kLeafChord;
}

// The positions of the line scan from 0 before its first root: each the
// one before plus a step, as the scan adds them, so that a run of quiet
// steps from one of them is a jump in the table instead of a chain of
// additions.
class ScanGrid {
 public:
  ScanGrid() {
    double z = 0;
    for (double& at : m_at) {
      at = z;
      z = z + kScanStep;
    }
  }
  static const ScanGrid& Get() {
    static const ScanGrid grid;
    return grid;
  }
  // step_through(z, kScanStep, reach, quietEnd), to the bit.
  double StepThrough(double z, double reach, double quietEnd) const {
    // Index guesses by multiplication; the table's own positions decide.
    const int i = static_cast<int>(z * kStepsPerUnit + 0.5);
    if (!(z >= 0) || i >= kGridPositions || m_at[i] != z)
      return quorl::detail::step_through(z, kScanStep, reach, quietEnd);
    // Steps go on from position k while goes_on(k): true up to some k, false after.
    auto goes_on = [&](int k) { return m_at[k] <= reach && m_at[k] + kScanStep <= quietEnd; };
    int k =
        std::max(i, std::min(kGridPositions - 1, static_cast<int>(quietEnd * kStepsPerUnit) - 1));
    if (goes_on(k)) {
      while (k + 1 < kGridPositions && goes_on(k)) ++k;
      if (goes_on(k)) return quorl::detail::step_through(m_at[k], kScanStep, reach, quietEnd);
    } else {
      while (k > i && !goes_on(k - 1)) --k;
    }
    return m_at[k];
  }

 private:
  double m_at[kGridPositions];
};

// What the line scan knows of its cubic: the rest after a root is root
// free by its Bernstein bound; the pieces of the other curve that keep
// clear of the line are quiet.
struct CubicShortcut : quorl::detail::NoShortcut {
  bool RootFree(double z) const { return root_free(c, eps, z); }
  double SkipQuiet(double z, double, double reach) const {
    if (!index) return z;
    const double quietEnd = index->QuietUntil(view, z);
    if (!(quietEnd > z)) return z;
    return ScanGrid::Get().StepThrough(z, reach, quietEnd);
  }
  const double* c;
  double eps;
  // The other curve's index and its view of the line, when there is one.
  const quorl::detail::CrossingIndex* index;
  quorl::detail::CrossingIndex::EdgeView view;
};

// A built segment as the line crossings see it: its polynomials and its root tolerance.
struct LineTarget {
  explicit LineTarget(const LBezier& b)
      : x(b.m_dCoefX), y(b.m_dCoefY), eps(root_tolerance(b.m_ptCtrl)) {}
  const double* x;
  const double* y;
  double eps;
};

// The cubic whose roots are the curve's meetings with the infinite line
// a->b: dy (x(t) - a.x) - dx (y(t) - a.y), lowest power first.
void line_cubic(const LineTarget& curve, const Vec3& a, const Vec3& b, double c[4]) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double* X = curve.x;
  const double* Y = curve.y;
  c[0] = dy * (X[3] - a.x) - dx * (Y[3] - a.y);
  c[1] = dy * X[2] - dx * Y[2];
  c[2] = dy * X[1] - dx * Y[1];
  c[3] = dy * X[0] - dx * Y[0];
}

// The parameters in [0, 1] where the curve meets the infinite line a->b:
// the roots of its line cubic by the scanning bisection with step 0.02, at
// most three.
int line_roots(const LineTarget& curve, const Vec3& a, const Vec3& b, double* ts) {
  if (same_point(a, b)) return 0;
  double c[4];
  line_cubic(curve, a, b, c);
  if (root_free(c, curve.eps)) return 0;
  double roots[3];
  const int found = quorl::detail::scan_roots(
      0, 1, kScanStep, curve.eps, roots, 3, [&c](double z) { return cubic_at(c, z); },
      CubicShortcut{{}, c, curve.eps, nullptr, {}});
  int count = 0;
  for (int i = 0; i < found; ++i)
    if (0 <= roots[i] && roots[i] <= 1) ts[count++] = roots[i];
  return count;
}

// The receiver of the subdivision: its control points, for its points at t.
struct SelfCurve {
  explicit SelfCurve(const LBezier& b) {
    for (int i = 0; i < 4; ++i) p[i] = quorl::detail::to_vec(b.m_ptCtrl[i]);
  }
  Vec3 At(double t) const { return quorl::detail::point_at(p, t); }
  Vec3 p[4];
};

// The other curve of a subdivision: its polynomials, line target and index.
struct OtherCurve {
  explicit OtherCurve(const LBezier& b) : curve(b), target(b), index(b, target.eps) {}
  const LBezier& curve;
  LineTarget target;
  quorl::detail::CrossingIndex index;
};

// Where the subdivision puts its leaves (Full, Add): a bounded list of
// parameters, or the merged crossing points.
class ParameterSink {
 public:
  ParameterSink(double* ts, int& count, int capacity)
      : m_ts(ts), m_count(count), m_capacity(capacity) {}
  bool Full() const { return m_count >= m_capacity; }
  void Add(double t) { m_ts[m_count++] = t; }

 private:
  double* m_ts;
  int& m_count;
  int m_capacity;
};

class MergedPointSink {
 public:
  MergedPointSink(const SelfCurve& curve, LPoint* pts) : m_curve(curve), m_pts(pts) {}
  bool Full() const { return m_full; }
  void Add(double t) {
    const Vec3 q = m_curve.At(t);
    if (m_count > 0 && quorl::detail::distance(m_last, q) <= kMergeDistance) return;
    if (m_count == LBezier::kMaxCrossings) {
      m_full = true;  // a point that no longer fits: the rest would follow it
      return;
    }
    m_pts[m_count++] = LPoint(q.x, q.y, q.z);
    m_last = q;
  }
  int Count() const { return m_count; }

 private:
  const SelfCurve& m_curve;
  LPoint* m_pts;
  int m_count = 0;
  Vec3 m_last{0, 0, 0};
  bool m_full = false;
};

// The extents of the segment a->b, each replaced by 1 when below 1 in magnitude.
void unit_extents(const Vec3& a, const Vec3& b, double& ex, double& ey) {
  ex = b.x - a.x;
  ey = b.y - a.y;
  if (std::fabs(ex) < 1) ex = 1;
  if (std::fabs(ey) < 1) ey = 1;
}

// Whether the curve point at t lies along the segment from a with the
// extents (ex, ey), measured on x or on y.
inline bool lies_along(const LBezier& curve, const Vec3& a, double ex, double ey, bool alongX,
                       double t) {
  const double u = alongX ? (quorl::detail::polynomial_at(curve.m_dCoefX, t) - a.x) / ex
                          : (quorl::detail::polynomial_at(curve.m_dCoefY, t) - a.y) / ey;
  return 0 <= u && u <= 1;
}

// 1 when one of the curve points at ts lies along that segment.
int point_along(const LBezier& curve, const Vec3& a, double ex, double ey, bool alongX,
                const double* ts, int n) {
  for (int i = 0; i < n; ++i)
    if (lies_along(curve, a, ex, ey, alongX, ts[i])) return 1;
  return 0;
}

// What the scan of an edge's line knows beyond its cubic: the edge is
// crossed as soon as one root lies along it, and no root past the index's
// horizon can.
struct EdgeShortcut : CubicShortcut {
  bool Answered(double t) const {
    return 0 <= t && t <= 1 && lies_along(*curve, *a, ex, ey, alongX, t);
  }
  bool PastHorizon(double z) const { return z > view.horizon; }
  const LBezier* curve;
  const Vec3* a;
  double ex, ey;
  bool alongX;
};

// Whether the other curve crosses the rectangle edge a->b: one of its
// crossings with the edge's line lies along the edge, measured on the
// edge's own direction; an edge shorter than a unit counts as a unit long.
// The line's roots are scanned only as far as they can still decide that.
bool edge_crossed(const OtherCurve& other, const Vec3& a, const Vec3& b,
                  const quorl::detail::CrossingIndex::Near& near) {
  if (same_point(a, b)) return false;
  double ex, ey;
  unit_extents(a, b, ex, ey);
  const bool alongX = std::fabs(b.y - a.y) < std::fabs(b.x - a.x);
  const double start = alongX ? a.x : a.y, end = start + (alongX ? ex : ey);
  const auto view =
      other.index.View(a, b, alongX, std::min(start, end), std::max(start, end), near);
  if (!view.mayCross) return false;
  double c[4];
  line_cubic(other.target, a, b, c);
  const EdgeShortcut shortcut{
      {{}, c, other.target.eps, &other.index, view}, &other.curve, &a, ex, ey, alongX};
  double roots[3];
  const int found = quorl::detail::scan_roots(
      0, 1, kScanStep, other.target.eps, roots, 3, [&c](double z) { return cubic_at(c, z); },
      shortcut);
  return found > 0 && shortcut.Answered(roots[found - 1]);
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
// a and b are the receiver's points at ta and tb; a half reuses its
// parent's points, which are the same values to the bit.
template <class Sink>
int subdivide(const SelfCurve& self, double ta, double tb, const Vec3& a, const Vec3& b,
              const OtherCurve& other, Sink& sink, Piece piece) {
  if (sink.Full()) return 0;
  const double tm = (ta + tb) / 2;
  if (is_leaf_chord(a, b)) {
    sink.Add(tm);
    return 1;
  }
  // On a monotonic piece the rectangle spanned by its ends contains it.
  bool crossed = piece == Piece::kHalf && std::fabs(b.x - a.x) < 1 && std::fabs(b.y - a.y) < 1;
  if (!crossed) {
    // The closed outline (a.x, b.y), a, (b.x, a.y), b, edge by edge; none
    // is crossed when no piece of the other curve comes near.
    const auto near = other.index.Around(a, b);
    const Vec3 c0{a.x, b.y, 0}, c2{b.x, a.y, 0};
    crossed = (near.all || near.count > 0) &&
              (edge_crossed(other, c0, a, near) || edge_crossed(other, a, c2, near) ||
               edge_crossed(other, c2, b, near) || edge_crossed(other, b, c0, near));
  }
  if (!crossed) return 0;
  const Vec3 m = self.At(tm);
  if (!subdivide(self, ta, tm, a, m, other, sink, Piece::kHalf))
    subdivide(self, tm, tb, m, b, other, sink, Piece::kHalf);
  return 0;
}

// A piece [ta, tb] of the receiver, searched from its end points.
template <class Sink>
int subdivide(const SelfCurve& self, double ta, double tb, const OtherCurve& other, Sink& sink) {
  return subdivide(self, ta, tb, self.At(ta), self.At(tb), other, sink, Piece::kMonotonic);
}

// The subdivision over the monotonic pieces between the stationary parameters.
template <class Sink>
void subdivide_pieces(const LBezier& self, const LBezier& other, Sink& sink,
                      const SelfCurve& curve) {
  double breaks[6];
  breaks[0] = 0;
  const int n = self.GetZhuPt(breaks + 1);
  breaks[n + 1] = 1;
  const OtherCurve target(other);
  for (int i = 0; i <= n; ++i) subdivide(curve, breaks[i], breaks[i + 1], target, sink);
}

}  // namespace

int LBezier::Intersect(const LPoint& a, const LPoint& b, double* ts) const {
  return line_roots(LineTarget(*this), quorl::detail::to_vec(a), quorl::detail::to_vec(b), ts);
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
  const double c[7] = {dx * dx + dy * dy + xc * xc + yc * yc - 2 * (xc * dx + yc * dy) - r * r,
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
  subdivide_pieces(*this, other, sink, SelfCurve(*this));
  return count;
}

int LBezier::Intersect(const LBezier& other, LPoint* pts) const {
  const SelfCurve curve(*this);
  MergedPointSink sink(curve, pts);
  subdivide_pieces(*this, other, sink, curve);
  return sink.Count();
}

int LBezier::Box(double ta, double tb, double* ts, int& count, const LBezier& other,
                 int nMax) const {
  ParameterSink sink(ts, count, nMax);
  return subdivide(SelfCurve(*this), ta, tb, OtherCurve(other), sink);
}

int LBezier::IsPtOnLine(const LPoint& a, const LPoint& b, const double* ts, int n) const {
  const Vec3 from = quorl::detail::to_vec(a), to = quorl::detail::to_vec(b);
  double ex, ey;
  unit_extents(from, to, ex, ey);
  if (ex == 1 && ey == 1) return 1;
  return point_along(*this, from, ex, ey, std::fabs(ey) < std::fabs(ex), ts, n);
}
