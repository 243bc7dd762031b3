// The module-wide OpenGL state shared by the layer and region renderers:
// the window's and the memory bitmap's handles, the pixel formats and the
// fixed state every rendering starts from.
#pragma once

#include <quorl/platform/gdi.h>
#include <quorl/platform/wgl.h>

namespace quorl::detail {

// Set by OpenGLInit, released by OpenGLClose; all null before and after.
// hDC is also the window device context that text blocks are measured on.
struct OpenGLHandles {
  HWND hWnd = nullptr;                  // the host's drawing window
  HDC hDC = nullptr;                    // its device context, handed over by the host
  HGLRC hRC = nullptr;                  // the context on hDC
  HDC hMemDC = nullptr;                 // memory DC compatible with hDC
  HGLRC hMemRC = nullptr;               // the context on hMemDC
  HBITMAP hMemBitmap = nullptr;         // the screen-sized bitmap selected into hMemDC
  HGDIOBJ hMemDefaultBitmap = nullptr;  // what hMemDC held before it
};

OpenGLHandles& GlHandles();

enum class PixelFormatTarget { kMemory = 0, kWindow = 1 };

// Chooses and sets the descriptor of the target on hdc; on failure tells
// the user which step failed and returns 0.
int OpenGLSetPixelFormat(HDC hdc, PixelFormatTarget target);

// The fixed state of every rendering, the viewport of cx x cy pixels and
// an orthographic projection in pixels, y up from the bottom-left corner,
// depth over +-100000; the modelview matrix is left the identity.
void OpenGLInitState(int cx, int cy);

// Makes the memory context current straight on target when target is a
// memory DC holding a 32-bit bitmap of the screen's size: the target's
// picture is loaded into the context and glFlush copies the frame back
// into it, with no copy through the memory bitmap. False for any other
// target, which then goes through the memory bitmap.
bool SetOpenGLTargetDC(HDC target);

}  // namespace quorl::detail
