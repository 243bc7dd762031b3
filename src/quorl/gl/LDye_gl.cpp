// LDye's OpenGL image: the pattern turned into RGBA pixels (key colour and
// shading mask applied), scaled up to powers of two by GLU, and the display
// list that loads it as the current 2-D texture.
#include <quorl/fill/LDye.h>

#include <quorl/fill/bitmap.h>
#include <quorl/fill/dye_image_p.h>
#include <quorl/fill/locked_block_p.h>
#include <quorl/gl/pattern_textures_p.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/messages.h>

namespace {

using quorl::detail::LockedBlock;

constexpr const char* kOutOfMemory = "内存不足!";
constexpr int kMaxPowerOfTwoExponent = 30;

// The smallest 2^k, k = 0 ... 30, that is at least n; 2^30 when none is.
LONG power_of_two_at_least(LONG n) {
  for (int k = 0; k < kMaxPowerOfTwoExponent; ++k)
    if ((LONG{1} << k) >= n) return LONG{1} << k;
  return LONG{1} << kMaxPowerOfTwoExponent;
}

HGLOBAL allocate_zeroed(SIZE_T bytes) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes); }

}  // namespace

int LDye::PrepareOpenGLPattern() {
  const LONG width = m_szPattern.cx, height = m_szPattern.cy;
  // Nothing to prepare without a pattern size or outside a context.
  if (width <= 0 || height <= 0 || !wglGetCurrentContext()) return 0;

  m_szTexture = CSize(power_of_two_at_least(width), power_of_two_at_least(height));
  if (m_hTexture) GlobalFree(m_hTexture);
  m_hTexture = allocate_zeroed(static_cast<SIZE_T>(m_szTexture.cx) * 4 * m_szTexture.cy);
  if (!m_hTexture) {
    AfxMessageBox(kOutOfMemory, MB_OK);
    return 0;
  }
  HGLOBAL hImage = allocate_zeroed(static_cast<SIZE_T>(width) * 4 * height);
  if (!hImage) {
    AfxMessageBox(kOutOfMemory, MB_OK);
    return 0;
  }
  // Rows that do not cover the pattern's size are not read.
  if (!quorl::detail::HoldsPatternRows(*this)) {
    GlobalFree(hImage);
    return 0;
  }

  int scaled = 0;
  {
    LockedBlock rows(m_hBits), image(hImage), texture(m_hTexture);
    quorl::detail::BuildDyeRgbaImage(*this, rows.bytes(), image.bytes());
    scaled = gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, image.bytes(), m_szTexture.cx,
                           m_szTexture.cy, GL_UNSIGNED_BYTE, texture.bytes());
  }
  GlobalFree(hImage);
  if (scaled != 0) {
    AfxMessageBox(kOutOfMemory, MB_OK);
    return 0;
  }
  DeleteList();
  CompileList();
  return 1;
}

void LDye::CompileList() {
  HGLRC context = wglGetCurrentContext();
  const SIZE_T need = static_cast<SIZE_T>(m_szTexture.cx) * 4 * m_szTexture.cy;
  if (!context || m_szTexture.cx <= 0 || m_szTexture.cy <= 0 || GlobalSize(m_hTexture) < need)
    return;
  const GLuint list = glGenLists(1);
  if (list == 0) return;
  LockedBlock texture(m_hTexture);
  // Pixel storage is client state: it applies at once and makes the
  // image's rows, compiled into the list now, tightly packed.
  glNewList(list, GL_COMPILE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  quorl::detail::UploadPatternImage(*this, texture.bytes());
  glEndList();
  m_nList = static_cast<int>(list);
  m_hListContext = context;
}

void LDye::DeleteList() {
  if (m_nList != -1 && m_hListContext && m_hListContext == wglGetCurrentContext())
    glDeleteLists(static_cast<GLuint>(m_nList), 1);
  m_nList = -1;
  m_hListContext = nullptr;
}
