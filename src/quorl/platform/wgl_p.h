// What the device context tells the OpenGL layer.
#pragma once

#include <quorl/platform/win32.h>

namespace quorl::detail {

// hdc is being deleted: the pixel format of a memory DC is forgotten (a
// new device context may get the same handle; a window's format stays
// with the window), and a context current on hdc in the calling thread is
// released.
void ForgetDC(HDC hdc);

}  // namespace quorl::detail
