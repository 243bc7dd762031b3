// LPoint as a value: its device point and the scalar operators.
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/device_units_p.h>

LPoint::operator tagPOINT() const {
  return tagPOINT{quorl::detail::RoundToLong(x), quorl::detail::RoundToLong(y)};
}

LPoint operator*(double k, const LPoint& p) { return LPoint(k * p.x, k * p.y, k * p.z); }

LPoint operator/(const LPoint& p, double k) { return LPoint(p.x / k, p.y / k, p.z / k); }
