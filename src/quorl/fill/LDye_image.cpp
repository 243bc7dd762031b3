// The pixels of a dye's pattern as RGBA, with the key colour and the
// shading mask applied: what OpenGL shows on fabric and what exported
// patterns fill regions with.
#include <quorl/fill/dye_image_p.h>

#include <quorl/fill/LDye.h>
#include <quorl/fill/bitmap.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/platform/memory.h>

#include <quorl/fill/locked_block_p.h>

#include <algorithm>
#include <cstdlib>

namespace quorl::detail {
namespace {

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

}  // namespace

void BuildDyeRgbaImage(const LDye& d, const BYTE* rows, BYTE* image) {
  const ImageRule rule = image_rule_of(d);
  const LONG width = d.m_szPattern.cx, height = d.m_szPattern.cy;
  const SIZE_T rowBytes = static_cast<SIZE_T>(AfxScanLineWidth(width));
  for (LONG y = 0; y < height; ++y) {
    const BYTE* source = rows + static_cast<SIZE_T>(height - 1 - y) * rowBytes;
    BYTE* target = image + static_cast<SIZE_T>(y) * width * 4;
    for (LONG x = 0; x < width; ++x, source += 3, target += 4)
      make_pixel(rule, source[2], source[1], source[0], target);
  }
}

bool HoldsPatternRows(const LDye& d) {
  const LONG width = d.m_szPattern.cx, height = d.m_szPattern.cy;
  if (width <= 0 || height <= 0) return false;
  const SIZE_T need = static_cast<SIZE_T>(AfxScanLineWidth(width)) * static_cast<SIZE_T>(height);
  return d.m_hBits && GlobalSize(d.m_hBits) >= need;
}

bool DyeRgbaImage(const LDye& d, std::vector<BYTE>& image) {
  if (!HoldsPatternRows(d)) return false;
  LockedBlock rows(d.m_hBits);
  if (!rows.bytes()) return false;
  image.assign(
      static_cast<std::size_t>(d.m_szPattern.cx) * 4 * static_cast<std::size_t>(d.m_szPattern.cy),
      0);
  BuildDyeRgbaImage(d, rows.bytes(), image.data());
  return true;
}

}  // namespace quorl::detail
