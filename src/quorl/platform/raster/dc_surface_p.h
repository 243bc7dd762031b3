// The pixels behind a device context, for the parts of the platform layer
// that draw into them without going through GDI (OpenGL contexts, PNG
// output).
#pragma once

#include <quorl/platform/win32.h>

namespace quorl::detail {

// 32-bit pixels, bytes B, G, R, X; bits is the top row, and row y starts
// y * stride bytes from it. stride is negative where the memory holds the
// bottom row first (a DIB section made with a positive height).
struct DcSurface {
  BYTE* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// The bitmap currently selected into hdc; bits is null when hdc is not a
// live device context or has no bitmap.
DcSurface SurfaceOfDC(HDC hdc);

}  // namespace quorl::detail
