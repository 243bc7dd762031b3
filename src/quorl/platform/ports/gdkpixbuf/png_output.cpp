// PNG files through gdk-pixbuf. The image is encoded in memory first, so a
// picture that cannot be encoded never touches the file.
#include <quorl/platform/png.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Turns rows of four-byte B, G, R, X pixels into a PNG file. The rows are copied into a
// three-channel pixbuf, that is encoded into a heap buffer, and the buffer is written out. A step
// runs only if the one before it succeeded.
GdkPixbuf* rgb_pixbuf_of(const BYTE* bits, int width, int height, int stride) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (!pixbuf) return nullptr;
  guchar* out = gdk_pixbuf_get_pixels(pixbuf);
  const int outStride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y) {
    // The signed offset allows a negative stride: with -16, row 2 starts at bits - 32.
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

bool write_file(const char* path, const gchar* data, gsize size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(data, 1, size, f) == size;
  // The close comes first in the test so that it also happens after a short write; its final flush
  // can fail too.
  if (std::fclose(f) == 0 && written) return true;
  std::remove(path);  // what is there is a truncated image
  return false;
}

}  // namespace

BOOL quorl::SavePixelsAsPng(const BYTE* bits, int width, int height, int stride,
                            const char* path) {
  // A row must hold width pixels of 4 bytes, so a stride of 40 or -40 allows widths up to 10.
  if (!bits || !path || width <= 0 || height <= 0 || std::abs(stride) / 4 < width) return FALSE;
  GdkPixbuf* pixbuf = rgb_pixbuf_of(bits, width, height, stride);
  if (!pixbuf) return FALSE;
  gchar* png = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const gboolean encoded = gdk_pixbuf_save_to_buffer(pixbuf, &png, &size, "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (error) g_error_free(error);
  const bool saved = encoded && write_file(path, png, size);
  g_free(png);
  return saved ? TRUE : FALSE;
}
