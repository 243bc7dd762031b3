// Image decoding through gdk-pixbuf, of the pattern formats only.
#include <quorl/platform/image_p.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// A pattern comes as BMP, PNG, JPEG, TIFF or GIF. The format is told by
// the file's first bytes and named as the decoder names its module, so
// that only that module ever reads the file: whatever other modules are
// installed (vector drawings, icons, cursors, ...) never see an untrusted
// pattern file.
struct PatternFormat {
  const char* module;
  const char* magic;
  std::size_t magicBytes;
};
constexpr PatternFormat kPatternFormats[] = {
    {"png", "\x89PNG\r\n\x1a\n", 8},
    {"jpeg", "\xff\xd8", 2},
    {"gif", "GIF8", 4},
    {"bmp", "BM", 2},
    {"tiff", "MM\0*", 4},
    {"tiff", "II*\0", 4},
};
constexpr std::size_t kLongestMagic = 8;

// The decoder's name of the file's format, or null when it is none of the
// pattern formats.
const char* pattern_format(const char* path) {
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path, "rb"), &std::fclose);
  char head[kLongestMagic];
  const std::size_t got = file ? std::fread(head, 1, sizeof head, file.get()) : 0;
  for (const PatternFormat& f : kPatternFormats)
    if (got >= f.magicBytes && std::memcmp(head, f.magic, f.magicBytes) == 0) return f.module;
  return nullptr;
}

struct LoaderUnref {
  void operator()(GdkPixbufLoader* l) const {
    gdk_pixbuf_loader_close(l, nullptr);  // nothing happens to a closed loader
    g_object_unref(l);
  }
};
using LoaderPtr = std::unique_ptr<GdkPixbufLoader, LoaderUnref>;

// What the header check saw of the picture the module is about to read.
struct HeaderCheck {
  std::int64_t fileBytes = 0;
  bool seen = false;
  bool refused = false;
};

// Called by the module once it knows the picture's size, before it
// allocates for it: a picture larger than any pattern, or than its file
// can hold, is refused there, and a size of 0 x 0 makes the module stop
// without allocating.
void check_claimed_size(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* check = static_cast<HeaderCheck*>(data);
  check->seen = true;
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  check->refused = width <= 0 || height <= 0 || pixels > kMaxImagePixels ||
                   pixels > kPixelsAnyFileHolds + kMaxPixelsPerFileByte * check->fileBytes;
  if (check->refused) gdk_pixbuf_loader_set_size(loader, 0, 0);
}

constexpr std::size_t kReadChunkBytes = 64 * 1024;

// The picture of the file through the loader's one module, or null. A
// damaged file may still yield part of a picture; only a clean decode
// counts. The pixbuf belongs to the loader.
GdkPixbuf* decode_with(GdkPixbufLoader* loader, const char* path, std::int64_t bytes) {
  HeaderCheck check;
  check.fileBytes = bytes;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(check_claimed_size), &check);
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return nullptr;
  std::vector<guchar> chunk(kReadChunkBytes);
  bool clean = true;
  for (std::size_t n;
       clean && !check.refused && (n = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0;)
    clean = gdk_pixbuf_loader_write(loader, chunk.data(), n, nullptr) != FALSE;
  clean = clean && !check.refused && !std::ferror(file.get()) &&
          gdk_pixbuf_loader_close(loader, nullptr);
  return clean && check.seen ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
}

}  // namespace

bool DecodeImageFile(const char* path, RgbImage& out) {
  if (!path) return false;
  const std::int64_t bytes = file_bytes(path);
  if (bytes < 0) return false;
  const char* module = pattern_format(path);
  if (!module || !bmp_headers_fit(path, bytes)) return false;
  LoaderPtr loader(gdk_pixbuf_loader_new_with_type(module, nullptr));
  if (!loader) return false;  // that module is not installed
  GdkPixbuf* pixbuf = decode_with(loader.get(), path, bytes);
  if (!pixbuf) return false;
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
    return false;

  const int w = gdk_pixbuf_get_width(pixbuf);
  const int h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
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
