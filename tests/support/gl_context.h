// An OpenGL context on a device context for the life of the object, made
// through the WGL calls: a bitmap-drawing RGBA format with a depth buffer
// and one stencil bit. ok() is false when the machine has no OpenGL.
#pragma once

#include <quorl/platform/gdi.h>
#include <quorl/platform/wgl.h>

class ScopedGlContext {
 public:
  // Makes the context and leaves it current on dc.
  explicit ScopedGlContext(HDC dc) : m_dc(dc) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 1;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format > 0 && SetPixelFormat(dc, format, &pfd)) m_rc = wglCreateContext(dc);
    if (m_rc && !MakeCurrent()) {
      wglDeleteContext(m_rc);
      m_rc = nullptr;
    }
  }
  ~ScopedGlContext() {
    if (!m_rc) return;
    if (wglGetCurrentContext() == m_rc) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(m_rc);
  }
  ScopedGlContext(const ScopedGlContext&) = delete;
  ScopedGlContext& operator=(const ScopedGlContext&) = delete;

  bool ok() const { return m_rc != nullptr; }
  bool MakeCurrent() { return wglMakeCurrent(m_dc, m_rc) != FALSE; }
  HGLRC rc() const { return m_rc; }

 private:
  HDC m_dc;
  HGLRC m_rc = nullptr;
};
