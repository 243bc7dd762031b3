// Drawing units to device integers, truncated or rounded, saturating at the
// ends of the 32-bit range; and what can be placed on a device at all.
#pragma once

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSize.h>
#include <quorl/platform/win32.h>

#include <cmath>
#include <cstdint>

namespace quorl::detail {

// Truncation toward zero to a 32-bit int. Outside the range the conversion
// would be undefined, so it saturates; NaN gives the most negative value,
// as the processor's own conversion does. Sums and differences of ints are
// taken in doubles (which hold them exactly) and brought back through it.
inline LONG TruncToLong(double v) {
  if (v != v) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<LONG>(v);
}

// A coordinate in device units: plus 0.5, truncated toward zero, the
// rounding of every drawing point the device sees. It saturates like
// TruncToLong.
inline LONG RoundToLong(double v) {
  const double shifted = v + 0.5;
  if (shifted != shifted) return INT32_MIN;
  if (shifted >= 2147483648.0) return INT32_MAX;
  if (shifted <= -2147483649.0) return INT32_MIN;
  return static_cast<LONG>(shifted);
}

// Whether every coordinate is finite. A point or an offset with a NaN or
// an infinity (a host's value; files holding one are refused) has no place
// on a device: the object it belongs to is not drawn.
inline bool Placeable(const LPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
inline bool Placeable(const LSize& s) {
  return std::isfinite(s.cx) && std::isfinite(s.cy) && std::isfinite(s.cz);
}

}  // namespace quorl::detail
