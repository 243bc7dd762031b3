// The WGL calls over EGL contexts: pixel formats set on device contexts,
// rendering contexts by handle, the current context of each thread, and
// glFlush / glFinish copying the frame into the current device context.
#include <quorl/platform/egl_context_p.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/wgl_p.h>
#include <quorl/platform/window.h>

// This file calls OpenGL's own glFlush and glFinish.
#undef glFlush
#undef glFinish

#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

using quorl::detail::GlPbuffer;

struct Context {
  std::unique_ptr<GlPbuffer> gl;
  std::thread::id currentOn;  // default: current on no thread
};

struct Current {
  HDC dc = nullptr;
  HGLRC rc = nullptr;
};

thread_local Current t_current;

// A window's pixel format belongs to the window, so that every DC of it
// has the format; a memory DC's to the DC.
const void* format_owner(HDC hdc) {
  if (const HWND window = WindowFromDC(hdc)) return window;
  return hdc;
}

// Contexts by handle and formats by owner. Never destroyed: contexts a
// host keeps until exit are not torn down behind its back.
struct Registry {
  std::mutex mutex;
  std::unordered_map<HGLRC, Context> contexts;
  std::unordered_map<const void*, int> formats;
  // The number behind the last handle given out. Handles are never given
  // out twice in a process, so whatever remembers a context by its handle
  // (a dye's display list) never mistakes a later context for it.
  std::uintptr_t lastHandle = 0;

  static Registry& Get() {
    static Registry& registry = *new Registry;
    return registry;
  }
  Context* Find(HGLRC rc) {
    const auto it = contexts.find(rc);
    return it == contexts.end() ? nullptr : &it->second;
  }
  int FormatOf(HDC dc) const {
    const auto it = formats.find(format_owner(dc));
    return it == formats.end() ? 0 : it->second;
  }
  // No context current on the calling thread.
  void ReleaseCurrent() {
    if (Context* previous = Find(t_current.rc)) previous->currentOn = {};
    t_current = {};
    GlPbuffer::ReleaseCurrent();
  }
};

// The frame of the current context into the current device context.
void read_back_current() {
  Registry& registry = Registry::Get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  if (Context* context = registry.Find(t_current.rc))
    context->gl->ReadBack(quorl::detail::SurfaceOfDC(t_current.dc));
}

}  // namespace

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
  if (!hdc || format < 1 || format > static_cast<int>(quorl::detail::PixelFormats().size()))
    return FALSE;
  Registry& registry = Registry::Get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  const int set = registry.FormatOf(hdc);
  if (set != 0) return set == format ? TRUE : FALSE;
  registry.formats[format_owner(hdc)] = format;
  return TRUE;
}

int GetPixelFormat(HDC hdc) {
  Registry& registry = Registry::Get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.FormatOf(hdc);
}

HGLRC wglCreateContext(HDC hdc) {
  Registry& registry = Registry::Get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  const int format = registry.FormatOf(hdc);
  if (format == 0) return nullptr;
  std::unique_ptr<GlPbuffer> gl = GlPbuffer::Create(format);
  if (!gl) return nullptr;
  const HGLRC rc = reinterpret_cast<HGLRC>(++registry.lastHandle);
  registry.contexts[rc].gl = std::move(gl);
  return rc;
}

BOOL wglDeleteContext(HGLRC hglrc) {
  Registry& registry = Registry::Get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  Context* context = registry.Find(hglrc);
  if (!context) return FALSE;
  if (hglrc == t_current.rc)
    registry.ReleaseCurrent();
  else if (context->currentOn != std::thread::id())
    return FALSE;  // current on another thread: that thread must let go first
  registry.contexts.erase(hglrc);
  return TRUE;
}

BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc) {
  Registry& registry = Registry::Get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  Context* context = hglrc ? registry.Find(hglrc) : nullptr;
  const bool usable =
      context && registry.FormatOf(hdc) == context->gl->Format() &&
      (context->currentOn == std::thread::id() || context->currentOn == std::this_thread::get_id());
  // Whatever happens, the thread's previous context is no longer current.
  registry.ReleaseCurrent();
  if (!hglrc) return TRUE;
  if (!usable || !context->gl->MakeCurrent(quorl::detail::SurfaceOfDC(hdc))) return FALSE;
  context->currentOn = std::this_thread::get_id();
  t_current = {hdc, hglrc};
  return TRUE;
}

HGLRC wglGetCurrentContext() { return t_current.rc; }

HDC wglGetCurrentDC() { return t_current.dc; }

void quorl::detail::ForgetDC(HDC hdc) {
  Registry& registry = Registry::Get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.formats.erase(static_cast<const void*>(hdc));
  if (hdc && t_current.dc == hdc) registry.ReleaseCurrent();
}

void quorl::FlushGL() {
  glFlush();
  read_back_current();
}

void quorl::FinishGL() {
  glFinish();
  read_back_current();
}
