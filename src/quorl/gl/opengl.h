// The module's two OpenGL rendering contexts: one on the host's drawing
// window for interactive display, one on a screen-sized memory bitmap for
// rendering composed over any other device context. Layers render through
// them with LLayer::DrawOpenGL.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

// Sets up both contexts on hWnd's device context hDC and a memory bitmap
// of the screen's size, and leaves the memory context current. 1 on
// success; 0 when a pixel format cannot be had (the user is told which)
// or a context cannot be made. Calling it again replaces the contexts.
// hWnd may be null for a host that renders only into device contexts.
QUORL_API int OpenGLInit(HWND hWnd, HDC hDC);
// Releases both contexts, the memory bitmap and its device context, and
// the window's device context given to OpenGLInit (ReleaseDC on hWnd, or
// on the window given to OpenGLInit when hWnd is null), so that OpenGLInit
// can start again with a fresh window DC. A context of the host's own
// that is current stays current.
QUORL_API void OpenGLClose(HWND hWnd);
