// PNG files through libpng, written row by row into a temporary file that
// is renamed over the path once the picture is complete.
#include <quorl/platform/png.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pictures that a renderer streams out can be very large; the fastest
// level keeps compression from dominating their writing.
constexpr int kCompressionLevel = 1;

}  // namespace

struct quorl::PngRowWriter::State {
  std::string path, temporary;
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0, height = 0, rows = 0;
  bool failed = false;

  // Lets go of libpng and the file; the temporary file goes unless kept.
  void Close(bool keep) {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    png = nullptr;
    info = nullptr;
    const bool closed = !file || std::fclose(file) == 0;
    file = nullptr;
    if (!closed) failed = true;
    if (!keep && !temporary.empty()) std::remove(temporary.c_str());
    if (!keep) temporary.clear();
  }

  // Runs body, whose libpng calls report an error by a long jump back to
  // here: the picture has failed then, and its temporary file is gone.
  // body holds nothing that a jump past it would leak.
  template <class Body>
  bool Guarded(Body body) {
    if (!png || failed) return false;
    if (setjmp(png_jmpbuf(png))) {
      failed = true;
      Close(false);
      return false;
    }
    body();
    return true;
  }
};

quorl::PngRowWriter::PngRowWriter() : m(std::make_unique<State>()) {}

quorl::PngRowWriter::~PngRowWriter() { m->Close(false); }

bool quorl::PngRowWriter::Open(const char* path, int width, int height) {
  m->Close(false);
  *m = State();
  if (!path || !*path || width <= 0 || height <= 0) return false;
  m->path = path;
  m->width = width;
  m->height = height;
  std::string pattern = m->path + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  m->temporary = pattern;
  // A new file is readable as the path's file would have been made.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  m->file = fdopen(fd, "wb");
  if (!m->file) {
    close(fd);
    m->Close(false);
    return false;
  }
  m->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  m->info = m->png ? png_create_info_struct(m->png) : nullptr;
  if (!m->info) {
    m->Close(false);
    return false;
  }
  State& s = *m;
  return s.Guarded([&s] {
    png_init_io(s.png, s.file);
    png_set_compression_level(s.png, kCompressionLevel);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    // The rows are the device context's B, G, R, X pixels: libpng swaps
    // the colours and drops the fourth byte itself.
    png_set_bgr(s.png);
    png_set_filler(s.png, 0, PNG_FILLER_AFTER);
  });
}

bool quorl::PngRowWriter::WriteRows(const BYTE* bits, int stride, int rows) {
  if (!bits || rows < 0 || rows > m->height - m->rows || std::abs(stride) / 4 < m->width) return false;
  State& s = *m;
  return s.Guarded([&s, bits, stride, rows] {
    for (int y = 0; y < rows; ++y)
      png_write_row(s.png, const_cast<png_bytep>(bits + static_cast<std::ptrdiff_t>(y) * stride));
    s.rows += rows;
  });
}

bool quorl::PngRowWriter::Finish() {
  if (!m->png || m->failed || m->rows != m->height) {
    m->Close(false);
    return false;
  }
  State& s = *m;
  if (!s.Guarded([&s] { png_write_end(s.png, s.info); })) return false;
  const bool flushed = std::fflush(m->file) == 0 && fsync(fileno(m->file)) == 0;
  m->Close(true);
  if (!flushed || m->failed || std::rename(m->temporary.c_str(), m->path.c_str()) != 0) {
    std::remove(m->temporary.c_str());
    m->temporary.clear();
    return false;
  }
  m->temporary.clear();
  return true;
}

BOOL quorl::SavePixelsAsPng(const BYTE* bits, int width, int height, int stride,
                            const char* path) {
  if (!bits || !path || width <= 0 || height <= 0 || std::abs(stride) / 4 < width) return FALSE;
  PngRowWriter writer;
  return writer.Open(path, width, height) && writer.WriteRows(bits, stride, height) && writer.Finish()
             ? TRUE
             : FALSE;
}
