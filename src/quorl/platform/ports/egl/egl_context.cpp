// OpenGL contexts on Mesa through EGL's surfaceless platform. Each context
// draws into a pbuffer of its device context's size; pictures travel
// between the device context's pixels and the pbuffer's colour buffer
// through a texture attached to a framebuffer object and a blit, which
// neither the fixed-function state nor the application's matrices touch.
#include <quorl/platform/egl_context_p.h>

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace quorl::detail {
namespace {

bool has_extension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

PIXELFORMATDESCRIPTOR descriptor_of(int depth, int stencil) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  // The pbuffer mirrors a bitmap that GDI draws into too.
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  // Channel positions as in the device context's B, G, R, X pixels.
  pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = pfd.cAlphaBits = 8;
  pfd.cRedShift = 16;
  pfd.cGreenShift = 8;
  pfd.cBlueShift = 0;
  pfd.cAlphaShift = 24;
  pfd.cDepthBits = static_cast<BYTE>(depth);
  pfd.cStencilBits = static_cast<BYTE>(stencil);
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// Mesa's surfaceless display and the configs that serve as pixel formats.
// Created on first use and never terminated: contexts that a host keeps
// until exit would otherwise outlive their display.
class EglDisplay {
 public:
  static EglDisplay& Get() {
    static EglDisplay& display = *new EglDisplay;
    return display;
  }
  EGLDisplay display() const { return m_display; }
  const std::vector<PIXELFORMATDESCRIPTOR>& formats() const { return m_formats; }
  EGLConfig config(int format) const { return m_configs[format - 1]; }

 private:
  EglDisplay();
  void collect_formats();

  EGLDisplay m_display = EGL_NO_DISPLAY;
  std::vector<PIXELFORMATDESCRIPTOR> m_formats;
  std::vector<EGLConfig> m_configs;
};

EglDisplay::EglDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!has_extension(clientExtensions, "EGL_EXT_platform_base") ||
      !has_extension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    return;
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return;
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return;
  m_display = display;
  collect_formats();
}

// Pixel formats are the distinct depth and stencil sizes among the
// single-sampled 8-bit RGBA pbuffer configs that render desktop OpenGL,
// deepest first.
void EglDisplay::collect_formats() {
  EGLint count = 0;
  if (!eglGetConfigs(m_display, nullptr, 0, &count) || count <= 0) return;
  std::vector<EGLConfig> all(static_cast<std::size_t>(count));
  eglGetConfigs(m_display, all.data(), count, &count);
  all.resize(static_cast<std::size_t>(count));
  struct Candidate {
    int depth, stencil;
    EGLConfig config;
  };
  std::vector<Candidate> candidates;
  for (EGLConfig config : all) {
    auto attrib = [&](EGLint name) {
      EGLint value = 0;
      eglGetConfigAttrib(m_display, config, name, &value);
      return value;
    };
    if (!(attrib(EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) ||
        !(attrib(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) ||
        attrib(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER || attrib(EGL_RED_SIZE) != 8 ||
        attrib(EGL_GREEN_SIZE) != 8 || attrib(EGL_BLUE_SIZE) != 8 || attrib(EGL_ALPHA_SIZE) != 8 ||
        attrib(EGL_SAMPLES) != 0)
      continue;
    const int depth = attrib(EGL_DEPTH_SIZE), stencil = attrib(EGL_STENCIL_SIZE);
    const bool known = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
      return c.depth == depth && c.stencil == stencil;
    });
    if (!known) candidates.push_back({depth, stencil, config});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     return std::tie(b.depth, b.stencil) < std::tie(a.depth, a.stencil);
                   });
  for (const Candidate& c : candidates) {
    m_formats.push_back(descriptor_of(c.depth, c.stencil));
    m_configs.push_back(c.config);
  }
}

// Saves the bindings and pixel storage that a copy changes and puts them
// back when it ends, so the application's OpenGL state is as it left it.
class CopyStateGuard {
 public:
  CopyStateGuard() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_readFramebuffer);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &m_unpackBuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &m_packBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_PIXEL_MODE_BIT);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    for (GLenum name : {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS,
                        GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS})
      glPixelStorei(name, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  ~CopyStateGuard() {
    glPopAttrib();
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
    glActiveTexture(static_cast<GLenum>(m_activeTexture));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(m_packBuffer));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(m_unpackBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_readFramebuffer));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_drawFramebuffer));
  }
  CopyStateGuard(const CopyStateGuard&) = delete;
  CopyStateGuard& operator=(const CopyStateGuard&) = delete;

 private:
  GLint m_drawFramebuffer = 0, m_readFramebuffer = 0, m_unpackBuffer = 0, m_packBuffer = 0;
  GLint m_activeTexture = GL_TEXTURE0, m_texture = 0;
};

// Pictures travel in bands of at most this many rows, so that the buffers
// of a copy stay small whatever the picture's size. Every blit of a band
// into the colour buffer waits for the rasteriser's threads, so loading
// takes few large bands; reading back takes bands that stay in the cache.
constexpr int kLoadRows = 512;
constexpr int kReadRows = 32;

// The B, G and R bytes of pixels 4-byte pixels from src into dst; dst's X
// bytes stay as they are.
void keep_x_bytes(BYTE* dst, const BYTE* src, int pixels) {
  // Whole pixels as 32-bit words, B, G, R from src and X from dst: a loop
  // the compiler turns into wide loads and stores.
  constexpr std::uint32_t kColour = 0x00FFFFFFu;
  for (int x = 0; x < pixels; ++x) {
    std::uint32_t from, to;
    std::memcpy(&from, src + 4 * x, 4);
    std::memcpy(&to, dst + 4 * x, 4);
    to = (to & ~kColour) | (from & kColour);
    std::memcpy(dst + 4 * x, &to, 4);
  }
}

bool surface_usable(const DcSurface& s) {
  return s.bits && s.width > 0 && s.height > 0 && std::abs(s.stride) / 4 >= s.width;
}

}  // namespace

const std::vector<PIXELFORMATDESCRIPTOR>& PixelFormats() { return EglDisplay::Get().formats(); }

struct GlPbuffer::State {
  EGLDisplay display = EGL_NO_DISPLAY;
  int format = 0;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface pbuffer = EGL_NO_SURFACE;
  int width = 0, height = 0;
  bool glChecked = false;
  // The texture a band of the picture is loaded into and the framebuffer
  // it is blitted from; names of this context.
  GLuint texture = 0, framebuffer = 0;
  int textureWidth = 0;
  std::vector<BYTE> band;  // one band of pixels, kept between frames

  bool IsCurrent() const { return context != EGL_NO_CONTEXT && eglGetCurrentContext() == context; }
  bool ResizePbuffer(int w, int h);
  bool GlUsable();
  void Load(const DcSurface& s);
};

GlPbuffer::GlPbuffer(std::unique_ptr<State> state) : m(std::move(state)) {}

std::unique_ptr<GlPbuffer> GlPbuffer::Create(int format) {
  EglDisplay& display = EglDisplay::Get();
  if (format < 1 || format > static_cast<int>(display.formats().size())) return nullptr;
  auto state = std::make_unique<State>();
  state->display = display.display();
  state->format = format;
  state->config = display.config(format);
  if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
  const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  state->context = eglCreateContext(state->display, state->config, EGL_NO_CONTEXT, compatibility);
  if (state->context == EGL_NO_CONTEXT) return nullptr;
  return std::unique_ptr<GlPbuffer>(new GlPbuffer(std::move(state)));
}

GlPbuffer::~GlPbuffer() {
  if (m->IsCurrent()) {
    if (m->framebuffer) glDeleteFramebuffers(1, &m->framebuffer);
    if (m->texture) glDeleteTextures(1, &m->texture);
    ReleaseCurrent();
  }
  eglDestroyContext(m->display, m->context);
  if (m->pbuffer != EGL_NO_SURFACE) eglDestroySurface(m->display, m->pbuffer);
}

int GlPbuffer::Format() const { return m->format; }
int GlPbuffer::Width() const { return m->width; }
int GlPbuffer::Height() const { return m->height; }

void GlPbuffer::ReleaseCurrent() {
  EGLDisplay display = EglDisplay::Get().display();
  if (display == EGL_NO_DISPLAY) return;
  // Releasing acts on the thread's bound API, which must be OpenGL's.
  eglBindAPI(EGL_OPENGL_API);
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool GlPbuffer::State::ResizePbuffer(int w, int h) {
  const EGLint size[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
  EGLSurface next = eglCreatePbufferSurface(display, config, size);
  if (next == EGL_NO_SURFACE) return false;
  if (!eglMakeCurrent(display, next, next, context)) {
    eglDestroySurface(display, next);
    return false;
  }
  if (pbuffer != EGL_NO_SURFACE) eglDestroySurface(display, pbuffer);
  pbuffer = next;
  width = w;
  height = h;
  return true;
}

// The copies need framebuffer objects and blits: OpenGL 3.0.
bool GlPbuffer::State::GlUsable() {
  if (!glChecked) {
    glChecked = true;
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major >= 3) {
      glGenTextures(1, &texture);
      glGenFramebuffers(1, &framebuffer);
    }
  }
  return texture != 0 && framebuffer != 0;
}

void GlPbuffer::State::Load(const DcSurface& s) {
  CopyStateGuard guard;
  glBindTexture(GL_TEXTURE_2D, texture);
  if (textureWidth != width) {
    // RGB: the X bytes of the picture are not alpha; the colour buffer's
    // alpha becomes 1 where the picture is loaded.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, kLoadRows, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    textureWidth = width;
  }
  // Rows straight from the picture where its rows run downwards in whole
  // pixels; else each band is gathered first.
  const bool direct = s.stride > 0 && s.stride % 4 == 0;
  if (direct) glPixelStorei(GL_UNPACK_ROW_LENGTH, s.stride / 4);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  for (int top = 0; top < height; top += kLoadRows) {
    const int rows = std::min(kLoadRows, height - top);
    const BYTE* first = s.bits + static_cast<std::ptrdiff_t>(top) * s.stride;
    const void* pixels = first;
    if (!direct) {
      band.resize(rowBytes * kLoadRows);
      for (int y = 0; y < rows; ++y)
        std::memcpy(&band[y * rowBytes], first + static_cast<std::ptrdiff_t>(y) * s.stride,
                    rowBytes);
      pixels = band.data();
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    // Texture row 0 holds the band's top row; the blit turns the band over
    // so that picture row top lands at colour buffer row height - 1 - top.
    glBlitFramebuffer(0, 0, width, rows, 0, height - top, width, height - top - rows,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
}

bool GlPbuffer::MakeCurrent(const DcSurface& surface) {
  const bool made = [&] {
    if (!surface_usable(surface) || !eglBindAPI(EGL_OPENGL_API)) return false;
    if (m->pbuffer == EGL_NO_SURFACE || surface.width != m->width || surface.height != m->height)
      return m->ResizePbuffer(surface.width, surface.height);
    return eglMakeCurrent(m->display, m->pbuffer, m->pbuffer, m->context) == EGL_TRUE;
  }();
  if (!made || !m->GlUsable()) {
    ReleaseCurrent();
    return false;
  }
  m->Load(surface);
  return true;
}

void GlPbuffer::ReadBack(const DcSurface& surface) {
  if (!m->IsCurrent() || !surface_usable(surface)) return;
  const int w = std::min(m->width, surface.width);
  const int h = std::min(m->height, surface.height);
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  m->band.resize(static_cast<std::size_t>(m->width) * 4 * kReadRows);
  CopyStateGuard guard;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  for (int top = 0; top < h; top += kReadRows) {
    const int rows = std::min(kReadRows, h - top);
    // Picture rows top ... top + rows - 1 are colour buffer rows from
    // height - top - rows up, bottom row first.
    glReadPixels(0, m->height - top - rows, w, rows, GL_BGRA, GL_UNSIGNED_BYTE, m->band.data());
    for (int y = 0; y < rows; ++y)
      keep_x_bytes(surface.bits + static_cast<std::ptrdiff_t>(top + y) * surface.stride,
                   &m->band[static_cast<std::size_t>(rows - 1 - y) * rowBytes], w);
  }
}

}  // namespace quorl::detail
