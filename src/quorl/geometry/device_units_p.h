// Drawing units to device integers by truncation, for the model classes
// that place rectangles and hit-test pixels.
#pragma once

#include <quorl/platform/win32.h>

#include <cstdint>

namespace quorl::detail {

// Truncation toward zero to a 32-bit int. Outside the range the conversion
// would be undefined, so it saturates; NaN gives the most negative value,
// as the processor's own conversion does.
inline LONG TruncToLong(double v) {
  if (v != v) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<LONG>(v);
}

}  // namespace quorl::detail
