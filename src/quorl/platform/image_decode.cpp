// Image decoding through gdk-pixbuf.
#include "image_p.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

namespace quorl::detail {
namespace {

struct PixbufUnref {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Blends one channel onto a white background, adding 127 so the division rounds to nearest: c = 0
// at alpha 128 gives (0 + 32385 + 127) / 255 = 127. Alpha 255 returns c unchanged and alpha 0
// gives 255.
std::uint8_t over_white(std::uint8_t c, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace

// Fills out with tightly packed RGB rows, transparency flattened onto white. Every check comes
// before the first write to out, so a false return leaves it as it was.
bool DecodeImageFile(const char* path, RgbImage& out) {
  if (!path) return false;
  // The header alone tells the size: refuse huge images before decoding.
  int width = 0, height = 0;
  if (!gdk_pixbuf_get_file_info(path, &width, &height)) return false;
  // Widening before the multiplication matters: 65536 x 65536 would overflow a 32-bit int.
  if (width <= 0 || height <= 0 ||
      static_cast<std::int64_t>(width) * height > kMaxImagePixels)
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
  // The limit is checked again on the decoded size, which sets the allocation and the loop bounds
  // below.
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxImagePixels ||
      channels < (alpha ? 4 : 3))
    return false;

  out.width = w;
  out.height = h;
  out.rgb.resize(static_cast<std::size_t>(w) * h * 3);
  std::uint8_t* dst = out.rgb.data();
  for (int y = 0; y < h; ++y) {
    // Rows start at multiples of the stride, since they may end in padding.
    const guchar* src = pixels + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x, src += channels, dst += 3) {
      // Without alpha there may be no fourth byte to read, so the pixel counts as opaque.
      const std::uint8_t a = alpha ? src[3] : 255;
      dst[0] = over_white(src[0], a);
      dst[1] = over_white(src[1], a);
      dst[2] = over_white(src[2], a);
    }
  }
  return true;
}

}  // namespace quorl::detail
