// The module's OpenGL contexts: setting them up and releasing them, their
// pixel formats, the fixed state every rendering starts from, and the
// switching between the window's and the memory bitmap's context.
#include <quorl/gl/opengl.h>

#include <quorl/gl/gl_context_p.h>
#include <quorl/gl/pattern_textures_p.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/host_p.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/messages.h>
#include <quorl/platform/window.h>

#include <cstdio>
#include <cstring>

namespace {

using quorl::detail::GlHandles;
using quorl::detail::OpenGLHandles;
using quorl::detail::PixelFormatTarget;

// Far enough for every vertex the library issues: fills at z = 0, curves
// at +8000 and outlines at -8000 drawing units, at moderate zooms.
constexpr double kDepthRange = 100000.0;

constexpr DWORD kWindowFormatFlags =
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_ACCELERATED;
constexpr DWORD kMemoryFormatFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;

// Single-buffered RGBA with 32 colour and depth bits and the one stencil
// bit that region rendering masks with.
PIXELFORMATDESCRIPTOR descriptor_for(PixelFormatTarget target) {
  PIXELFORMATDESCRIPTOR pfd;
  std::memset(&pfd, 0, sizeof pfd);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = target == PixelFormatTarget::kWindow ? kWindowFormatFlags : kMemoryFormatFlags;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  pfd.cStencilBits = 1;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// Whether the context can keep geometry beyond the near and far planes
// instead of clipping it away.
bool has_depth_clamp() {
  int major = 0, minor = 0;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
      (major > 3 || (major == 3 && minor >= 2)))
    return true;
  const auto* extensions = glGetString(GL_EXTENSIONS);
  return extensions && (gluCheckExtension(reinterpret_cast<const GLubyte*>("GL_ARB_depth_clamp"),
                                          extensions) == GL_TRUE);
}

void release_memory_bitmap(OpenGLHandles& g) {
  if (g.hMemDC) {
    if (g.hMemDefaultBitmap) SelectObject(g.hMemDC, g.hMemDefaultBitmap);
    DeleteDC(g.hMemDC);
  }
  if (g.hMemBitmap) DeleteObject(g.hMemBitmap);
  g.hMemDC = nullptr;
  g.hMemBitmap = nullptr;
  g.hMemDefaultBitmap = nullptr;
}

// Lets go of everything OpenGLInit made. The window DC is released only
// when asked: a repeated OpenGLInit on the same DC keeps it.
void release_handles(OpenGLHandles& g, HWND hWnd, bool releaseWindowDC) {
  const HGLRC current = wglGetCurrentContext();
  if (current && (current == g.hRC || current == g.hMemRC)) wglMakeCurrent(nullptr, nullptr);
  quorl::detail::ForgetKeptPatterns();
  if (g.hRC) wglDeleteContext(g.hRC);
  if (g.hMemRC) wglDeleteContext(g.hMemRC);
  release_memory_bitmap(g);
  if (releaseWindowDC && g.hDC) ReleaseDC(hWnd ? hWnd : g.hWnd, g.hDC);
  g = OpenGLHandles();
  quorl::detail::Host().hWindowDC = nullptr;
}

// Makes rc current on dc the way both switches do: first no context, then
// the one asked for, telling the user of each failure and going on, and
// resets the state of a cx x cy viewport. Without a context (before
// OpenGLInit, or when making it current failed) there is no state to set.
void make_current(HDC dc, HGLRC rc, const char* releaseFailed, const char* makeFailed, int cx,
                  int cy) {
  if (!wglMakeCurrent(nullptr, nullptr)) AfxMessageBox(releaseFailed);
  if (!wglMakeCurrent(dc, rc)) AfxMessageBox(makeFailed);
  if (!wglGetCurrentContext()) return;
  glMatrixMode(GL_MODELVIEW);
  quorl::detail::OpenGLInitState(cx, cy);
}

}  // namespace

namespace quorl::detail {

OpenGLHandles& GlHandles() {
  static OpenGLHandles handles;
  return handles;
}

int OpenGLSetPixelFormat(HDC hdc, PixelFormatTarget target) {
  const PIXELFORMATDESCRIPTOR pfd = descriptor_for(target);
  const int format = ChoosePixelFormat(hdc, &pfd);
  if (format == 0) {
    MessageBoxA(nullptr, "ChoosePixelFormat failed", "Error", MB_OK);
    return 0;
  }
  if (!SetPixelFormat(hdc, format, &pfd)) {
    MessageBoxA(nullptr, "SetPixelFormat failed", "Error", MB_OK);
    return 0;
  }
  return 1;
}

void OpenGLInitState(int cx, int cy) {
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  glEnable(GL_AUTO_NORMAL);
  // Zoomed far in, the outlines' plane and the curves' plane leave the
  // depth range; clamping keeps them in the picture instead of clipping
  // them, and changes nothing within the range.
  if (has_depth_clamp()) glEnable(GL_DEPTH_CLAMP);
  glShadeModel(GL_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
  glViewport(0, 0, cx, cy);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, cx, 0, cy, -kDepthRange, kDepthRange);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

bool SetOpenGLTargetDC(HDC target) {
  const OpenGLHandles& g = GlHandles();
  if (!target || !g.hMemRC || WindowFromDC(target)) return false;
  BITMAP bm{};
  const HGDIOBJ bitmap = GetCurrentObject(target, OBJ_BITMAP);
  if (!bitmap || GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm) return false;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (bm.bmWidth != cx || bm.bmHeight != cy || bm.bmBitsPixel != 32) return false;
  // The target takes the memory DC's format, once; a target a host gave
  // another format keeps it and goes through the memory bitmap.
  const int format = GetPixelFormat(g.hMemDC);
  if (GetPixelFormat(target) != format && !SetPixelFormat(target, format, nullptr)) return false;
  if (!wglMakeCurrent(target, g.hMemRC)) return false;
  glMatrixMode(GL_MODELVIEW);
  OpenGLInitState(cx, cy);
  return true;
}

}  // namespace quorl::detail

int OpenGLInit(HWND hWnd, HDC hDC) {
  OpenGLHandles& g = GlHandles();
  // A repeated set-up replaces the contexts; the window DC goes back to
  // its window unless it is the one given again.
  release_handles(g, g.hWnd, g.hDC != hDC);
  g.hWnd = hWnd;
  g.hDC = hDC;
  quorl::detail::Host().hWindowDC = hDC;
  if (!quorl::detail::OpenGLSetPixelFormat(hDC, PixelFormatTarget::kWindow)) return 0;
  g.hRC = wglCreateContext(hDC);

  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  g.hMemDC = CreateCompatibleDC(hDC);
  g.hMemBitmap = CreateCompatibleBitmap(hDC, cx, cy);
  if (g.hMemDC && g.hMemBitmap) g.hMemDefaultBitmap = SelectObject(g.hMemDC, g.hMemBitmap);
  SetStretchBltMode(g.hMemDC, COLORONCOLOR);

  // What was made so far stays for OpenGLClose to release.
  if (!quorl::detail::OpenGLSetPixelFormat(g.hMemDC, PixelFormatTarget::kMemory)) return 0;
  g.hMemRC = wglCreateContext(g.hMemDC);
  wglMakeCurrent(g.hMemDC, g.hMemRC);
  glMatrixMode(GL_MODELVIEW);
  quorl::detail::OpenGLInitState(cx, cy);
  PatBlt(g.hMemDC, 0, 0, cx, cy, WHITENESS);
  // Without both contexts and the bitmap there is nothing to render with.
  return g.hRC && g.hMemRC && g.hMemBitmap && wglGetCurrentContext() == g.hMemRC ? 1 : 0;
}

void OpenGLClose(HWND hWnd) { release_handles(GlHandles(), hWnd, true); }

void LLayer::SetOpenGLDC() {
  const OpenGLHandles& g = GlHandles();
  RECT client{0, 0, 0, 0};
  GetClientRect(g.hWnd, &client);
  make_current(g.hDC, g.hRC, "Error::wglMakeCurrent", "Error::wglMakeCurrent",
               client.right - client.left, client.bottom - client.top);
}

void LLayer::SetOpenGLMemDC() {
  const OpenGLHandles& g = GlHandles();
  make_current(g.hMemDC, g.hMemRC, "Error: wglMakeCurrent(NULL,NULL)",
               "Error: wglMakeCurrent(hMemDC,hMemRC)", GetSystemMetrics(SM_CXSCREEN),
               GetSystemMetrics(SM_CYSCREEN));
}
