// PNG files through libpng, written row by row into a file replacement
// (quorl/platform/whole_file.h) that takes the path's name once the
// picture is complete.
#include <quorl/platform/png.h>
#include <quorl/platform/whole_file.h>

#include <png.h>

#include <cstdlib>
#include <string>

namespace {

// Pictures that a renderer streams out can be very large; the fastest
// level keeps compression from dominating their writing.
constexpr int kCompressionLevel = 1;

void write_to_replacement(png_structp png, png_bytep bytes, png_size_t size) {
  auto* file = static_cast<quorl::FileReplacement*>(png_get_io_ptr(png));
  if (!file->Write(bytes, size)) png_error(png, "write failed");
}

// The replacement is flushed to the disk once, when it is committed.
void flush_nothing(png_structp) {}

// libpng's failures come back as a failed call, with the reason kept by
// the file replacement; nothing is printed.
[[noreturn]] void jump_back(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore_warning(png_structp, png_const_charp) {}

}  // namespace

struct quorl::PngRowWriter::State {
  FileReplacement file;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0, height = 0, rows = 0;
  bool failed = false;

  void ReleasePng() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    png = nullptr;
    info = nullptr;
  }

  // Lets go of libpng; the new file goes unless it was committed.
  void Close() {
    ReleasePng();
    file.Discard();
  }

  // Runs body, whose libpng calls report an error by a long jump back to
  // here: the picture has failed then (Finish tells why). body holds
  // nothing that a jump past it would leak.
  template <class Body>
  bool Guarded(Body body) {
    if (!png || failed) return false;
    if (setjmp(png_jmpbuf(png))) {
      failed = true;
      ReleasePng();
      return false;
    }
    body();
    return true;
  }
};

quorl::PngRowWriter::PngRowWriter() : m(std::make_unique<State>()) {}

quorl::PngRowWriter::~PngRowWriter() { m->Close(); }

bool quorl::PngRowWriter::Open(const char* path, int width, int height, std::string* why) {
  m->Close();
  m->failed = false;
  m->rows = 0;
  if (!path || !*path || width <= 0 || height <= 0) {
    if (why) *why = "the picture is empty";
    return false;
  }
  m->width = width;
  m->height = height;
  if (!m->file.Open(path, why)) return false;
  m->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_back, ignore_warning);
  m->info = m->png ? png_create_info_struct(m->png) : nullptr;
  if (!m->info) {
    m->Close();
    if (why) *why = "no memory for the picture";
    return false;
  }
  State& s = *m;
  const bool started = s.Guarded([&s] {
    png_set_write_fn(s.png, &s.file, write_to_replacement, flush_nothing);
    png_set_compression_level(s.png, kCompressionLevel);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(s.width),
                 static_cast<png_uint_32>(s.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    // The rows are the device context's B, G, R, X pixels: libpng swaps
    // the colours and drops the fourth byte itself.
    png_set_bgr(s.png);
    png_set_filler(s.png, 0, PNG_FILLER_AFTER);
  });
  if (!started) {
    if (!s.file.WriteFailed(why) && why) *why = "cannot write it";
    s.Close();
  }
  return started;
}

bool quorl::PngRowWriter::WriteRows(const BYTE* bits, int stride, int rows) {
  if (!bits || rows < 0 || rows > m->height - m->rows || std::abs(stride) / 4 < m->width)
    return false;
  State& s = *m;
  return s.Guarded([&s, bits, stride, rows] {
    for (int y = 0; y < rows; ++y)
      png_write_row(s.png, const_cast<png_bytep>(bits + static_cast<std::ptrdiff_t>(y) * stride));
    s.rows += rows;
  });
}

bool quorl::PngRowWriter::Finish(std::string* why) {
  State& s = *m;
  if (!s.failed && s.rows != s.height) {
    s.Close();
    if (why) *why = "the picture is incomplete";
    return false;
  }
  const bool ended = s.Guarded([&s] { png_write_end(s.png, s.info); });
  // A picture libpng could not finish never takes the path's name.
  if (!ended) {
    if (!s.file.WriteFailed(why) && why) *why = "cannot write it";
    s.Close();
    return false;
  }
  const bool committed = s.file.Commit(why);
  s.Close();
  return committed;
}

BOOL quorl::SavePixelsAsPng(const BYTE* bits, int width, int height, int stride, const char* path,
                            std::string* why) {
  if (!bits || !path || width <= 0 || height <= 0 || std::abs(stride) / 4 < width) {
    if (why) *why = "the picture is empty";
    return FALSE;
  }
  PngRowWriter writer;
  if (!writer.Open(path, width, height, why)) return FALSE;
  writer.WriteRows(bits, stride, height);  // a failed write is told by Finish
  return writer.Finish(why) ? TRUE : FALSE;
}
