// LDye's OpenGL image: the pattern turned into RGBA pixels (key colour and
// shading mask applied), scaled up to powers of two by GLU, and the display
// list that loads it as the current 2-D texture.
#include <quorl/fill/LDye.h>

#include <quorl/fill/bitmap.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/messages.h>

#include <quorl/fill/locked_block_p.h>

#include <algorithm>
#include <cstdlib>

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

// How the pattern's pixels become RGBA: the dye's alpha, and the key's grey
// with the two factors that spread the shading over the range below and
// above it.
struct ImageRule {
  int fillMode;
  BYTE keyRed, keyGreen, keyBlue;
  int tolerance;
  int alpha;
  int keyGrey;
  double darkFactor;
  double lightFactor;
};

ImageRule image_rule_of(const LDye& d) {
  ImageRule rule{};
  rule.fillMode = d.m_nFillMode;
  rule.keyRed = GetRValue(d.m_crKey);
  rule.keyGreen = GetGValue(d.m_crKey);
  rule.keyBlue = GetBValue(d.m_crKey);
  rule.tolerance = d.m_byTolerance;
  // A transparency outside 0 ... 1 would wrap the alpha byte; it means
  // opaque or invisible (and one that is not a number, invisible).
  rule.alpha = std::clamp(quorl::detail::TruncToLong((1.0 - d.m_dTransparency) * 255), 0, 255);
  rule.keyGrey = (rule.keyRed + rule.keyGreen + rule.keyBlue) / 3;
  rule.darkFactor = rule.keyGrey <= 0 ? 1.0 : 1.0 / rule.keyGrey;
  rule.lightFactor = rule.keyGrey >= 255 ? 1.0 : 1.0 / (255 - rule.keyGrey);
  return rule;
}

// One RGBA pixel from the source's red, green and blue. A shading mask
// darkens the fabric beneath where the pattern is darker than the key's
// grey and lightens it where it is lighter, in proportion to the
// difference; then key-coloured pixels (within the tolerance) vanish.
void make_pixel(const ImageRule& rule, BYTE red, BYTE green, BYTE blue, BYTE* out) {
  int r = red, g = green, b = blue, a = rule.alpha;
  if (rule.fillMode & kDyeFillShading) {
    const int grey = (r + g + b) / 3;
    if (grey <= rule.keyGrey) {
      r = g = b = 0;
      a = static_cast<int>(rule.alpha * rule.darkFactor * (rule.keyGrey - grey));
    } else {
      r = g = b = 255;
      a = static_cast<int>(rule.alpha * rule.lightFactor * (grey - rule.keyGrey));
    }
  }
  if (rule.fillMode & kDyeFillKeyed) {
    const int distance =
        std::abs(r - rule.keyRed) + std::abs(g - rule.keyGreen) + std::abs(b - rule.keyBlue);
    if (distance <= rule.tolerance) a = 0;
  }
  out[0] = static_cast<BYTE>(r);
  out[1] = static_cast<BYTE>(g);
  out[2] = static_cast<BYTE>(b);
  out[3] = static_cast<BYTE>(a);
}

// The W x H RGBA image, top row first, from bottom-up 24-bit rows.
void build_rgba_image(const ImageRule& rule, const BYTE* rows, LONG width, LONG height,
                      BYTE* image) {
  const SIZE_T rowBytes = static_cast<SIZE_T>(AfxScanLineWidth(width));
  for (LONG y = 0; y < height; ++y) {
    const BYTE* source = rows + static_cast<SIZE_T>(height - 1 - y) * rowBytes;
    BYTE* target = image + static_cast<SIZE_T>(y) * width * 4;
    for (LONG x = 0; x < width; ++x, source += 3, target += 4)
      make_pixel(rule, source[2], source[1], source[0], target);
  }
}

// Whether the block holds the bottom-up rows of a width x height pattern.
bool holds_rows(HGLOBAL hBits, LONG width, LONG height) {
  const SIZE_T need = static_cast<SIZE_T>(AfxScanLineWidth(width)) * static_cast<SIZE_T>(height);
  return hBits && GlobalSize(hBits) >= need;
}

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
  if (!holds_rows(m_hBits, width, height)) {
    GlobalFree(hImage);
    return 0;
  }

  int scaled = 0;
  {
    LockedBlock rows(m_hBits), image(hImage), texture(m_hTexture);
    build_rgba_image(image_rule_of(*this), rows.bytes(), width, height, image.bytes());
    scaled = gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, image.bytes(),
                           m_szTexture.cx, m_szTexture.cy, GL_UNSIGNED_BYTE, texture.bytes());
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
  glTexImage2D(GL_TEXTURE_2D, 0, 4, m_szTexture.cx, m_szTexture.cy, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.bytes());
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
