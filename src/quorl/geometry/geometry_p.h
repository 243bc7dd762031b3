// Constants and small helpers shared by the geometry sources.
#pragma once

#include <quorl/geometry/LPoint.h>

namespace quorl::detail {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// sgn with sgn(0) = +1.
inline double sign_of(double w) { return w < 0 ? -1.0 : 1.0; }

// 1 when p lies between the perpendiculars to a->b through a and b, both
// included, compared on a coordinate along the segment (exact for
// axis-parallel segments).
inline int in_perpendicular_strip(const LPoint& p, const LPoint& a, const LPoint& b) {
  double v, lo, hi;
  if (a.x == b.x) {
    v = p.y;
    lo = a.y;
    hi = b.y;
  } else if (a.y == b.y) {
    v = p.x;
    lo = a.x;
    hi = b.x;
  } else {
    // The perpendiculars have slope k; compare their intercepts.
    const double k = -(a.x - b.x) / (a.y - b.y);
    v = p.y - k * p.x;
    lo = a.y - k * a.x;
    hi = b.y - k * b.x;
  }
  return lo <= hi ? (lo <= v && v <= hi) : (hi <= v && v <= lo);
}

}  // namespace quorl::detail
