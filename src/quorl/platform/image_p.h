// Image files through the system's decoder library: the imaging stand-in
// behind the bitmap utilities.
#pragma once

#include <cstdint>
#include <vector>

namespace quorl::detail {

// An image decoded to 8-bit RGB, top row first, rows packed (3 * width bytes).
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Images with more pixels than this are refused before they are decoded.
constexpr std::int64_t kMaxImagePixels = 100'000'000;

// Decodes a pattern file: BMP, PNG, JPEG, TIFF or GIF, told by its first
// bytes; a file of any other format is refused before a decoder reads it.
// Transparent pixels are composed over white. False when the file is
// missing, unreadable, not a pattern image, damaged, or too large.
bool DecodeImageFile(const char* path, RgbImage& out);

}  // namespace quorl::detail
