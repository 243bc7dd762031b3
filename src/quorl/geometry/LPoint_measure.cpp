// Point geometry that measures: angles, distances, orientation and the
// point-in-polygon test.
#include <quorl/geometry/LLine.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/geometry_p.h>

#include <cmath>

using quorl::detail::kHalfPi;
using quorl::detail::kPi;
using quorl::detail::sign_of;

namespace {

// What the polyline distance reports when there is no vertex at all.
constexpr double kNoDistance = 2147483647.0;

// The signed angle at the vertex p1 from u = (this - p1) to v = (p2 - p1)
// in one coordinate plane; (ux, uy) and (vx, vy) are the two vectors and
// lu, lv their lengths in that plane.
double plane_angle(double ux, double uy, double vx, double vy, double lu, double lv) {
  const double dot = ux * vx + uy * vy;
  const double cr = ux * vy - uy * vx;
  if (dot == 0) return cr < 0 ? -kHalfPi : kHalfPi;
  const double m = lv * lu;
  // Rounding can put a collinear pair here.
  if (std::fabs(dot) > m) return 0;
  const double a = std::acos(dot / m);
  return cr < 0 ? -a : a;
}

}  // namespace

double LPoint::Angle(const LPoint& p) const {
  const double dx = x - p.x, dy = y - p.y;
  if (dx == 0) return dy > 0 ? kHalfPi : -kHalfPi;
  if (dy == 0) return dx > 0 ? 0.0 : kPi;
  return std::atan2(dy, dx);
}

double LPoint::AngleXY(const LPoint& p1, const LPoint& p2) const {
  if (*this == p1 || *this == p2 || p1 == p2) return 0;
  return plane_angle(x - p1.x, y - p1.y, p2.x - p1.x, p2.y - p1.y, DistanceXY(p1),
                     p1.DistanceXY(p2));
}

double LPoint::AngleXZ(const LPoint& p1, const LPoint& p2) const {
  if (*this == p1 || *this == p2 || p1 == p2) return 0;
  return plane_angle(x - p1.x, z - p1.z, p2.x - p1.x, p2.z - p1.z, DistanceXZ(p1),
                     p1.DistanceXZ(p2));
}

double LPoint::AngleYZ(const LPoint& p1, const LPoint& p2) const {
  if (*this == p1 || *this == p2 || p1 == p2) return 0;
  return plane_angle(y - p1.y, z - p1.z, p2.y - p1.y, p2.z - p1.z, DistanceYZ(p1),
                     p1.DistanceYZ(p2));
}

double LPoint::Angle(const LPoint& p1, const LPoint& p2) const {
  if (*this == p1 || *this == p2 || p1 == p2) return 0;
  const double a = Distance(p1), b = p2.Distance(p1), c = Distance(p2);
  const double num = a * a + b * b - c * c;
  const double den = 2 * a * b;
  const double s = Direction(p1, p2);
  if (num == 0) return s < 0 ? -kHalfPi : kHalfPi;
  if (std::fabs(num) > den) return 0;
  const double r = std::acos(num / den);
  return s < 0 ? -r : r;
}

double LPoint::Distance(const LPoint& p1, const LPoint& p2) const {
  // By cases, so that axis-parallel lines give exact results.
  if (p1.x == p2.x) return (x - p1.x) * sign_of(p2.y - p1.y);
  if (p1.y == p2.y) return (p1.y - y) * sign_of(p2.x - p1.x);
  const double k = (p2.y - p1.y) / (p2.x - p1.x);
  return ((p1.y - y) - k * (p1.x - x)) * sign_of(p2.x - p1.x) / std::sqrt(k * k + 1);
}

double LPoint::Distance(const LPoint* pts, int n) const {
  double best = kNoDistance;
  for (int i = 0; i < n; ++i) {
    // A segment whose perpendicular strip misses the point counts by its first vertex.
    const double d = i < n - 1 && IsInLine(pts[i], pts[i + 1])
                         ? std::fabs(Distance(pts[i], pts[i + 1]))
                         : Distance(pts[i]);
    if (d < best) {
      best = d;
      if (d == 0) break;
    }
  }
  return best;
}

double LPoint::Direction(const LPoint& p1, const LPoint& p2) const {
  const double cross = (p2.x - p1.x) * (y - p1.y) - (p2.y - p1.y) * (x - p1.x);
  if (cross > 0) return 1.0;
  if (cross < 0) return -1.0;
  return 0.0;
}

int LPoint::IsInLine(const LPoint& p1, const LPoint& p2) const {
  if (p1 == p2) return 0;
  if (*this == p1 || *this == p2) return 1;
  return quorl::detail::in_perpendicular_strip(*this, p1, p2);
}

int LPoint::IsInPolygon(const LPoint* pts, int n) const {
  // A ray from the point towards +x; crossings with the closed outline are
  // counted, vertices on the ray's line by the rules of their neighbours.
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const LPoint& a = pts[i];
    const LPoint& prev = pts[i == 0 ? n - 1 : i - 1];
    const LPoint& next = pts[i == n - 1 ? 0 : i + 1];
    if (a == *this) return 2;
    if (a.x < x && next.x < x) continue;
    if ((a.y < y && next.y < y) || (a.y > y && next.y > y)) continue;
    if (a.y == y) {
      if (a.x < x) continue;
      // The point lies on the horizontal edge that ends at a.
      if (prev.y == y && prev.x <= x) return 2;
      if (prev.y >= y) ++count;
      if (next.y >= y) ++count;
      continue;
    }
    if (next.y == y) continue;  // dealt with when that vertex is a
    if (a.x == x && next.x == x) return 2;
    if (a.x >= x && next.x >= x) {
      ++count;
      continue;
    }
    LPoint crossing;
    const unsigned short code = LLine(*this, LPoint(x + 100, y, 0)).Intersect(a, next, crossing);
    if (code & LLine::kThisAtStart) return 2;
    if ((code & LLine::kOtherInside) && !(code & LLine::kThisBefore)) ++count;
  }
  return count % 2 == 1;
}
