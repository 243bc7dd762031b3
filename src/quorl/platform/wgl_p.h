// What the device context tells the OpenGL layer.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

namespace quorl::detail {

// hdc is being deleted: its pixel format is forgotten (a new device
// context may get the same handle), and a context current on it in the
// calling thread is released.
QUORL_API void ForgetDC(HDC hdc);

}  // namespace quorl::detail
