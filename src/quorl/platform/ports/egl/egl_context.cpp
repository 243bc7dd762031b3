// OpenGL contexts on Mesa through EGL's surfaceless platform. Each context
// draws into a framebuffer object of its device context's size: a colour
// texture and a depth and stencil renderbuffer, with rows laid out top row
// first as a window's buffer and a device context's pixels are, so that a
// picture loads into the colour buffer as one plain upload of its rows and
// reads back the same way; neither the fixed-function state nor the
// application's matrices take part.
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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The renderbuffer format that holds depth and stencil of these sizes as
// a config's own buffers do; 0 for no depth or stencil buffer, and
// GL_NONE for sizes no renderbuffer format matches.
GLenum depth_stencil_format(int depth, int stencil) {
  struct Match {
    int depth, stencil;
    GLenum format;
  };
  static constexpr Match kMatches[] = {{0, 0, 0},
                                       {16, 0, GL_DEPTH_COMPONENT16},
                                       {24, 0, GL_DEPTH_COMPONENT24},
                                       {32, 0, GL_DEPTH_COMPONENT32},
                                       {24, 8, GL_DEPTH24_STENCIL8},
                                       {0, 8, GL_STENCIL_INDEX8}};
  for (const Match& m : kMatches)
    if (m.depth == depth && m.stencil == stencil) return m.format;
  return GL_NONE;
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
  bool surfaceless() const { return m_surfaceless; }

 private:
  EglDisplay();
  void collect_formats();

  EGLDisplay m_display = EGL_NO_DISPLAY;
  std::vector<PIXELFORMATDESCRIPTOR> m_formats;
  std::vector<EGLConfig> m_configs;
  bool m_surfaceless = false;  // contexts can be current without a surface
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
  m_surfaceless =
      has_extension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  collect_formats();
}

// Pixel formats are the distinct depth and stencil sizes among the
// single-sampled 8-bit RGBA configs that render desktop OpenGL and whose
// depth and stencil a renderbuffer can hold, deepest first.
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
    if (!(attrib(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) ||
        attrib(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER || attrib(EGL_RED_SIZE) != 8 ||
        attrib(EGL_GREEN_SIZE) != 8 || attrib(EGL_BLUE_SIZE) != 8 || attrib(EGL_ALPHA_SIZE) != 8 ||
        attrib(EGL_SAMPLES) != 0)
      continue;
    const int depth = attrib(EGL_DEPTH_SIZE), stencil = attrib(EGL_STENCIL_SIZE);
    if (depth_stencil_format(depth, stencil) == GL_NONE) continue;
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

// Pictures are loaded and read back in bands of at most this many rows,
// so that the buffer of a copy stays small and in the cache whatever the
// picture's size.
constexpr int kBandRows = 32;

// The first `pixels` 4-byte pixels of the device context's src as the
// frame's dst, opaque. This loop and the next go four pixels at a time
// through 16-byte registers where the processor has them, whatever the
// compiler's optimisation level, then pixel by pixel as 32-bit words.
void load_opaque(BYTE* dst, const BYTE* src, int pixels) {
  constexpr std::uint32_t kOpaque = 0xFF000000u;
  int x = 0;
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  for (; x + 4 <= pixels; x += 4) {
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * x), _mm_or_si128(from, opaque));
  }
#endif
  for (; x < pixels; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, src + 4 * x, 4);
    pixel |= kOpaque;
    std::memcpy(dst + 4 * x, &pixel, 4);
  }
}

// The colours of the first `pixels` 4-byte pixels of the frame's src into
// the device context's dst; dst's X bytes stay as they are.
void keep_x_bytes(BYTE* dst, const BYTE* src, int pixels) {
  constexpr std::uint32_t kColour = 0x00FFFFFFu;
  int x = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(static_cast<int>(kColour));
  for (; x + 4 <= pixels; x += 4) {
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
    const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * x),
                     _mm_or_si128(_mm_andnot_si128(colour, to), _mm_and_si128(colour, from)));
  }
#endif
  for (; x < pixels; ++x) {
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
  GLenum depthStencilFormat = 0;
  int width = 0, height = 0;
  bool glChecked = false;
  // The frame the context draws into, names of this context: the
  // framebuffer, its colour texture and its depth and stencil
  // renderbuffer (none for a format without either).
  GLuint framebuffer = 0, colour = 0, depthStencil = 0;
  std::vector<BYTE> band;  // one band of pixels, kept between frames

  bool IsCurrent() const { return context != EGL_NO_CONTEXT && eglGetCurrentContext() == context; }
  bool GlUsable();
  bool ResizeFrame(int w, int h);
  void Load(const DcSurface& s);
};

GlPbuffer::GlPbuffer(std::unique_ptr<State> state) : m(std::move(state)) {}

std::unique_ptr<GlPbuffer> GlPbuffer::Create(int format) {
  EglDisplay& display = EglDisplay::Get();
  if (format < 1 || format > static_cast<int>(display.formats().size()) || !display.surfaceless())
    return nullptr;
  auto state = std::make_unique<State>();
  state->display = display.display();
  state->format = format;
  state->config = display.config(format);
  const PIXELFORMATDESCRIPTOR& pfd = display.formats()[static_cast<std::size_t>(format - 1)];
  state->depthStencilFormat = depth_stencil_format(pfd.cDepthBits, pfd.cStencilBits);
  if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
  const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  state->context = eglCreateContext(state->display, state->config, EGL_NO_CONTEXT, compatibility);
  if (state->context == EGL_NO_CONTEXT) return nullptr;
  return std::unique_ptr<GlPbuffer>(new GlPbuffer(std::move(state)));
}

GlPbuffer::~GlPbuffer() {
  if (m->IsCurrent()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m->framebuffer) glDeleteFramebuffers(1, &m->framebuffer);
    if (m->depthStencil) glDeleteRenderbuffers(1, &m->depthStencil);
    if (m->colour) glDeleteTextures(1, &m->colour);
    ReleaseCurrent();
  }
  eglDestroyContext(m->display, m->context);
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

// The frame needs framebuffer objects (OpenGL 3.0) that lay their rows
// out as a window's buffer does (GL_MESA_framebuffer_flip_y). Made once,
// the first time the context is current, which is also when a context
// takes its window's size as its viewport and scissor box.
bool GlPbuffer::State::GlUsable() {
  if (!glChecked) {
    glChecked = true;
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    const auto flipsRows = [] {
      GLint count = 0;
      glGetIntegerv(GL_NUM_EXTENSIONS, &count);
      for (GLint i = 0; i < count; ++i) {
        const auto* name =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_MESA_framebuffer_flip_y") == 0) return true;
      }
      return false;
    };
    if (major >= 3 && flipsRows()) {
      glGenFramebuffers(1, &framebuffer);
      glGenTextures(1, &colour);
      if (depthStencilFormat != 0) glGenRenderbuffers(1, &depthStencil);
    }
  }
  return framebuffer != 0 && colour != 0 && (depthStencilFormat == 0 || depthStencil != 0);
}

bool GlPbuffer::State::ResizeFrame(int w, int h) {
  GLint texture = 0, renderbuffer = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
  glBindTexture(GL_TEXTURE_2D, colour);
  // Asked for as B, G, R, A bytes, Mesa keeps the colours in that order,
  // so that loading and reading back are plain copies of rows.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  if (depthStencil) {
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    const bool hasDepth = depthStencilFormat != GL_STENCIL_INDEX8;
    const bool hasStencil =
        depthStencilFormat == GL_DEPTH24_STENCIL8 || depthStencilFormat == GL_STENCIL_INDEX8;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              hasDepth && hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT
                              : hasDepth             ? GL_DEPTH_ATTACHMENT
                                                     : GL_STENCIL_ATTACHMENT,
                              GL_RENDERBUFFER, depthStencil);
  }
  // Row 0 of the colour texture is the top of the frame.
  glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
  GLint flipped = GL_FALSE;
  glGetFramebufferParameteriv(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, &flipped);
  if (flipped != GL_TRUE || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return false;
  if (width == 0) {
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
  }
  width = w;
  height = h;
  return true;
}

// Texture row y holds picture row y. The rows go up band by band, each
// gathered with its X bytes made opaque alpha: the X bytes are no alpha,
// and the colour buffer is opaque wherever the picture is loaded.
void GlPbuffer::State::Load(const DcSurface& s) {
  CopyStateGuard guard;
  glBindTexture(GL_TEXTURE_2D, colour);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  band.resize(rowBytes * kBandRows);
  for (int top = 0; top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    for (int y = 0; y < rows; ++y)
      load_opaque(&band[y * rowBytes], s.bits + static_cast<std::ptrdiff_t>(top + y) * s.stride,
                  width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_BGRA, GL_UNSIGNED_BYTE, band.data());
  }
}

bool GlPbuffer::MakeCurrent(const DcSurface& surface) {
  const bool made = [&] {
    if (!surface_usable(surface) || !eglBindAPI(EGL_OPENGL_API)) return false;
    if (!eglMakeCurrent(m->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m->context)) return false;
    if (!m->GlUsable()) return false;
    if (surface.width != m->width || surface.height != m->height)
      return m->ResizeFrame(surface.width, surface.height);
    glBindFramebuffer(GL_FRAMEBUFFER, m->framebuffer);
    return true;
  }();
  if (!made) {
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
  m->band.resize(static_cast<std::size_t>(m->width) * 4 * kBandRows);
  CopyStateGuard guard;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m->framebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  for (int top = 0; top < h; top += kBandRows) {
    const int rows = std::min(kBandRows, h - top);
    // Picture rows top ... top + rows - 1 are frame rows from
    // height - top - rows up, bottom row first.
    glReadPixels(0, m->height - top - rows, w, rows, GL_BGRA, GL_UNSIGNED_BYTE, m->band.data());
    for (int y = 0; y < rows; ++y)
      keep_x_bytes(surface.bits + static_cast<std::ptrdiff_t>(top + y) * surface.stride,
                   &m->band[static_cast<std::size_t>(rows - 1 - y) * rowBytes], w);
  }
}

}  // namespace quorl::detail
