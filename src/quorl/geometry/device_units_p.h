// Drawing units to device integers, truncated or rounded, saturating at the
// ends of the 32-bit range.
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

}  // namespace quorl::detail
