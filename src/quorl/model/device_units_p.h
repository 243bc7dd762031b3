// Drawing units to device integers by truncation, for the model classes
// that place rectangles and hit-test pixels, the OpenGL rendering and the
// host; and what can be placed at all.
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

// Whether every coordinate is finite. A point or an offset with a NaN or
// an infinity (a host's value; files holding one are refused) has no place
// on a device: the object it belongs to is not drawn.
inline bool Placeable(const LPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool Placeable(const LSize& s) { return std::isfinite(s.cx) && std::isfinite(s.cy) && std::isfinite(s.cz); }

}  // namespace quorl::detail
