// Image decoding through gdk-pixbuf.
#include <quorl/platform/image_p.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace quorl::detail {
namespace {

struct PixbufUnref {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

std::uint8_t over_white(std::uint8_t c, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
}

// No raster format the decoder reads packs more pixels than this into one
// byte of file (a one-bit PNG at the best ratio deflate reaches packs about
// 8,300); a header claiming more is damaged. Small pictures pass whatever
// their file's size.
constexpr std::int64_t kMaxPixelsPerFileByte = 16384;
constexpr std::int64_t kPixelsAnyFileHolds = std::int64_t{1} << 20;

// A BMP starts with its 14-byte file header, whose 32-bit value at byte 10
// is the offset of the pixel rows; the info header that follows starts
// with its own size and, when it has at least 40 bytes, holds the number
// of colour table entries (4 bytes each, after the info header) at 46.
constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::size_t kBmpOffBitsAt = 10;
constexpr std::size_t kBmpInfoBytesWithColours = 40;
constexpr std::size_t kBmpColoursAt = 46;
constexpr std::uint64_t kBmpColourBytes = 4;

std::int64_t file_bytes(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

std::uint32_t little_endian_32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}

// Whether a BMP's info header, colour table and pixel rows lie inside its
// file. The decoder sizes its buffers from them as it reads the headers,
// even when it is only asked for the picture's size, so this comes first.
// Files of other formats pass.
bool bmp_headers_fit(const char* path, std::int64_t bytes) {
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path, "rb"), &std::fclose);
  std::uint8_t head[kBmpColoursAt + 4];
  if (!file || std::fread(head, 1, kBmpFileHeaderBytes + 4, file.get()) != kBmpFileHeaderBytes + 4)
    return true;  // too short for a BMP's headers: the decoder tells
  if (head[0] != 'B' || head[1] != 'M') return true;
  const auto size = static_cast<std::uint64_t>(bytes);
  const std::uint64_t infoEnd = kBmpFileHeaderBytes + little_endian_32(head + kBmpFileHeaderBytes);
  if (little_endian_32(head + kBmpOffBitsAt) > size || infoEnd > size) return false;
  if (infoEnd < kBmpFileHeaderBytes + kBmpInfoBytesWithColours) return true;
  const std::size_t rest = sizeof head - (kBmpFileHeaderBytes + 4);
  return std::fread(head + kBmpFileHeaderBytes + 4, 1, rest, file.get()) == rest &&
         infoEnd + kBmpColourBytes * little_endian_32(head + kBmpColoursAt) <= size;
}

// Whether the picture a raster file's header claims can be in a file of
// its size, checked before the decoder allocates for it.
bool picture_fits_file(GdkPixbufFormat* format, std::int64_t bytes, int width, int height) {
  return gdk_pixbuf_format_is_scalable(format) ||
         static_cast<std::int64_t>(width) * height <= kPixelsAnyFileHolds + kMaxPixelsPerFileByte * bytes;
}

}  // namespace

bool DecodeImageFile(const char* path, RgbImage& out) {
  if (!path) return false;
  // The header alone tells the size: refuse huge images, and those their
  // file cannot hold, before decoding.
  const std::int64_t bytes = file_bytes(path);
  if (bytes < 0 || !bmp_headers_fit(path, bytes)) return false;
  int width = 0, height = 0;
  GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path, &width, &height);
  if (!format || width <= 0 || height <= 0 ||
      static_cast<std::int64_t>(width) * height > kMaxImagePixels ||
      !picture_fits_file(format, bytes, width, height))
    return false;

  GError* error = nullptr;
  PixbufPtr pixbuf(gdk_pixbuf_new_from_file(path, &error));
  // A damaged file may still yield part of a picture; only a clean decode counts.
  const bool damaged = error != nullptr;
  if (error) g_error_free(error);
  if (!pixbuf || damaged) return false;
  if (gdk_pixbuf_get_colorspace(pixbuf.get()) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8)
    return false;

  const int w = gdk_pixbuf_get_width(pixbuf.get());
  const int h = gdk_pixbuf_get_height(pixbuf.get());
  const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxImagePixels ||
      channels < (alpha ? 4 : 3))
    return false;

  out.width = w;
  out.height = h;
  out.rgb.resize(static_cast<std::size_t>(w) * h * 3);
  std::uint8_t* dst = out.rgb.data();
  for (int y = 0; y < h; ++y) {
    const guchar* src = pixels + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x, src += channels, dst += 3) {
      const std::uint8_t a = alpha ? src[3] : 255;
      dst[0] = over_white(src[0], a);
      dst[1] = over_white(src[1], a);
      dst[2] = over_white(src[2], a);
    }
  }
  return true;
}

}  // namespace quorl::detail
