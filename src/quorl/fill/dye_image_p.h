// The RGBA image of a dye's pattern, shared by the OpenGL image and the
// pattern fills of exported files.
#pragma once

#include <quorl/platform/win32.h>

#include <vector>

class LDye;

namespace quorl::detail {

// Whether the dye's m_hBits holds the bottom-up 24-bit rows of a pattern
// of m_szPattern (both sides at least 1).
bool HoldsPatternRows(const LDye& d);

// The m_szPattern image as RGBA pixels, top row first, into image (4 bytes
// a pixel), from the bottom-up 24-bit rows. A shading mask darkens the
// fabric beneath where the pattern is darker than the key's grey and
// lightens it where it is lighter; then key-coloured pixels vanish.
void BuildDyeRgbaImage(const LDye& d, const BYTE* rows, BYTE* image);

// The same into a vector; false when the dye holds no whole pattern.
bool DyeRgbaImage(const LDye& d, std::vector<BYTE>& image);

}  // namespace quorl::detail
