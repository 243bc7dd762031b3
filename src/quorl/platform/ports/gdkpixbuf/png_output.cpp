// PNG files through gdk-pixbuf. The image is encoded in memory first, so a
// picture that cannot be encoded never touches the file, and then replaces
// the file whole (quorl/platform/whole_file.h).
#include <quorl/platform/png.h>
#include <quorl/platform/whole_file.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>

namespace {

GdkPixbuf* rgb_pixbuf_of(const BYTE* bits, int width, int height, int stride) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (!pixbuf) return nullptr;
  guchar* out = gdk_pixbuf_get_pixels(pixbuf);
  const int outStride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y) {
    const BYTE* src = bits + static_cast<std::ptrdiff_t>(y) * stride;
    guchar* dst = out + static_cast<std::ptrdiff_t>(y) * outStride;
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  return pixbuf;
}

}  // namespace

BOOL quorl::SavePixelsAsPng(const BYTE* bits, int width, int height, int stride,
                            const char* path, std::string* why) {
  if (!bits || !path || width <= 0 || height <= 0 || std::abs(stride) / 4 < width) {
    if (why) *why = "the picture is empty";
    return FALSE;
  }
  GdkPixbuf* pixbuf = rgb_pixbuf_of(bits, width, height, stride);
  if (!pixbuf) {
    if (why) *why = "no memory for the picture";
    return FALSE;
  }
  gchar* png = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const gboolean encoded = gdk_pixbuf_save_to_buffer(pixbuf, &png, &size, "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (error) g_error_free(error);
  if (!encoded && why) *why = "the picture cannot be encoded";
  const bool saved = encoded && ReplaceWholeFile(path, png, size, why);
  g_free(png);
  return saved ? TRUE : FALSE;
}
