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
};

quorl::PngRowWriter::PngRowWriter() : m(std::make_unique<State>()) {}

quorl::PngRowWriter::~PngRowWriter() { m->Close(false); }

int quorl::PngRowWriter::RowsWritten() const { return m->rows; }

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
  png_structp png = m->png;
  if (setjmp(png_jmpbuf(png))) {
    m->failed = true;
    m->Close(false);
    return false;
  }
  png_init_io(png, m->file);
  png_set_compression_level(png, kCompressionLevel);
  png_set_IHDR(png, m->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, m->info);
  // The rows are the device context's B, G, R, X pixels: libpng swaps
  // the colours and drops the fourth byte itself.
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  return true;
}

bool quorl::PngRowWriter::WriteRows(const BYTE* bits, int stride, int rows) {
  if (!m->png || m->failed || !bits || rows < 0 || rows > m->height - m->rows ||
      std::abs(stride) / 4 < m->width)
    return false;
  png_structp png = m->png;
  if (setjmp(png_jmpbuf(png))) {
    m->failed = true;
    m->Close(false);
    return false;
  }
  for (int y = 0; y < rows; ++y)
    png_write_row(png, const_cast<png_bytep>(bits + static_cast<std::ptrdiff_t>(y) * stride));
  m->rows += rows;
  return true;
}

bool quorl::PngRowWriter::Finish() {
  if (!m->png || m->failed || m->rows != m->height) {
    m->Close(false);
    return false;
  }
  png_structp png = m->png;
  if (setjmp(png_jmpbuf(png))) {
    m->Close(false);
    return false;
  }
  png_write_end(png, m->info);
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
