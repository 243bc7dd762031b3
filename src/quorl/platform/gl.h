// The OpenGL header of the platform layer: the system's GL and GLU
// headers, the WGL calls, and glFlush and glFinish routed so that they
// also copy the frame of the current context into the bitmap of its
// device context (see <quorl/platform/wgl.h>). Code that draws with
// OpenGL into a device context includes this header instead of <GL/gl.h>.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/wgl.h>

#include <GL/gl.h>
#include <GL/glu.h>

namespace quorl {

// glFlush / glFinish of the current context, then the frame into the
// current device context's bitmap. Without a current context they only
// call OpenGL.
QUORL_API void FlushGL();
QUORL_API void FinishGL();

}  // namespace quorl

// glFlush, which also carries the frame into the device context's bitmap.
#define glFlush() ::quorl::FlushGL()
// glFinish, which also carries the frame into the device context's bitmap.
#define glFinish() ::quorl::FinishGL()
