// Bitmap utilities: image files of the pattern formats decoded into BMP
// file images, other formats refused, pixel rows, headers, and refusals
// that leave the caller's block.
#include <quorl/fill/bitmap.h>
#include <quorl/platform/memory.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The order red, green, blue matters: kPicture's rows and the result of bmp_pixel are filled by
// position, while a BMP stores blue first.
struct Rgb {
  BYTE r, g, b;
};

// A 3 x 2 picture, top row first, colours far apart so that lossy formats
// keep them recognisable.
const Rgb kPicture[2][3] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
    {{255, 255, 255}, {0, 0, 0}, {255, 255, 0}},
};

// The process id keeps test processes that run side by side apart. Within one process the same
// name gives the same path, so a second save_picture("png") writes over the first, and each test
// removes what it made.
std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "quorl_bitmap_" + std::to_string(::getpid()) + "_" + name;
}

void write_bytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Writes the picture through the image library itself, each of its pixels
// as a block of scale x scale pixels.
std::string save_picture(const char* format, int scale = 1) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3 * scale, 2 * scale);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  // The library may pad its rows, so rows are stepped by the stride it reports and not by 3 *
  // width.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < 2 * scale; ++y)
    for (int x = 0; x < 3 * scale; ++x) {
      guchar* p = pixels + y * stride + 3 * x;
      // Integer division maps a pixel to its picture cell: at scale 16, x = 20 falls in column 1
      // and y = 15 still in row 0.
      p[0] = kPicture[y / scale][x / scale].r;
      p[1] = kPicture[y / scale][x / scale].g;
      p[2] = kPicture[y / scale][x / scale].b;
    }
  const std::string path = temp_path(std::string("picture.") + format);
  GError* error = nullptr;
  // The format name serves both as the library's type name and as the file extension; the last
  // nullptr ends the list of save options.
  const gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), format, &error, nullptr);
  if (error) g_error_free(error);
  g_object_unref(pixbuf);
  // EXPECT and not ASSERT, because a fatal assertion can only return from a function whose result
  // is void.
  EXPECT_TRUE(saved) << format;
  return path;
}

// A 1 x 1 GIF whose one pixel is red (the library cannot write GIF).
std::string save_red_gif() {
  static const unsigned char gif[] = {
      'G',  'I', 'F',  '8',  '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2-entry colour table
      0xFF, 0,   0,    0,    0,   0,                            // red, black
      ',',  0,   0,    0,    0,   1,   0, 1, 0, 0,              // image descriptor
      2,    2,   0x44, 0x01, 0,                                 // LZW: clear, 0, end
      ';'};
  const std::string path = temp_path("red.gif");
  write_bytes(path, std::vector<char>(gif, gif + sizeof gif));
  return path;
}

// Copies the bytes out instead of casting the pointer, since header offsets such as 2, 10 and 18
// are not aligned for a DWORD. The value is read in the machine's own byte order, and the caller
// must keep offset plus size inside the block.
template <class T>
T field(const BYTE* image, std::size_t offset) {
  T v;
  std::memcpy(&v, image + offset, sizeof v);
  return v;
}

// The pixel at (x, y), y counted from the top, of a 24-bit bottom-up BMP file image.
Rgb bmp_pixel(const BYTE* image, int x, int y) {
  const LONG height = field<LONG>(image, 22);
  const LONG width = field<LONG>(image, 18);
  // Pixel offset, height and width come from the image's own header. In the 3 x 2 picture the top
  // row, y = 0, is the last one stored: 54 + 1 * 12 = byte 66.
  const BYTE* p = image + field<DWORD>(image, 10) +
                  static_cast<std::size_t>(height - 1 - y) * AfxScanLineWidth(width) + 3 * x;
  return {p[2], p[1], p[0]};
}

int load(const std::string& path, void*& hMem) {
  // The loader is given a writable char pointer, so the path is copied; the vector adds no
  // terminator of its own, hence the explicit zero.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  return AfxLoadImgToMem(name.data(), hMem);
}

// Lossless formats use scale 1 and tolerance 0, so their pixels must match exactly; the JPEG case
// uses 16 and 24.
struct FormatCase {
  const char* format;
  int scale;      // JPEG mixes colours within 8 x 8 blocks: give it larger areas
  int tolerance;  // and some slack, being lossy
};

class DecodeFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormats, GiveA24BitBottomUpBmpImage) {
  const FormatCase& c = GetParam();
  const std::string path = save_picture(c.format, c.scale);
  void* hMem = nullptr;
  ASSERT_EQ(load(path, hMem), 1);
  const BYTE* image = static_cast<const BYTE*>(GlobalLock(hMem));
  ASSERT_NE(image, nullptr);
  // The letters B and M, read as one little-endian WORD.
  EXPECT_EQ(field<WORD>(image, 0), 0x4D42);
  // The size in the header must equal the block's size, so the block carries no slack after the
  // last row.
  EXPECT_EQ(field<DWORD>(image, 2), GlobalSize(hMem));
  // A 14-byte file header and a 40-byte info header, with no colour table between them and the
  // pixels.
  EXPECT_EQ(field<DWORD>(image, 10), 54u);
  EXPECT_EQ(field<LONG>(image, 18), 3 * c.scale);
  EXPECT_EQ(field<LONG>(image, 22), 2 * c.scale);
  EXPECT_EQ(field<WORD>(image, 28), 24);
  // Rows padded to a multiple of 4 bytes: 9 bytes take 12.
  EXPECT_EQ(GlobalSize(hMem), 54u + 2 * c.scale * AfxScanLineWidth(3 * c.scale));
  // Sampling the middle of each cell stays clear of the edges where a lossy format blends
  // neighbours. At scale 16 the cell (2, 1) is read at (40, 24); at scale 1 the centre is 0 and
  // each pixel is read itself.
  const int centre = c.scale / 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const Rgb got = bmp_pixel(image, x * c.scale + centre, y * c.scale + centre);
      const Rgb want = kPicture[y][x];
      EXPECT_NEAR(got.r, want.r, c.tolerance) << c.format << " at " << x << "," << y;
      EXPECT_NEAR(got.g, want.g, c.tolerance) << c.format << " at " << x << "," << y;
      EXPECT_NEAR(got.b, want.b, c.tolerance) << c.format << " at " << x << "," << y;
    }
  GlobalUnlock(hMem);
  GlobalFree(hMem);
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Bitmap, DecodeFormats,
                         ::testing::Values(FormatCase{"png", 1, 0}, FormatCase{"bmp", 1, 0},
                                           FormatCase{"tiff", 1, 0}, FormatCase{"jpeg", 16, 24}),
                         [](const auto& info) { return std::string(info.param.format); });

TEST(Bitmap, DecodesGif) {
  const std::string path = save_red_gif();
  void* hMem = nullptr;
  ASSERT_EQ(load(path, hMem), 1);
  const BYTE* image = static_cast<const BYTE*>(GlobalLock(hMem));
  EXPECT_EQ(field<LONG>(image, 18), 1);
  const Rgb p = bmp_pixel(image, 0, 0);
  // Pure red also shows up swapped channels: with blue and red exchanged, r would be 0.
  EXPECT_EQ(p.r, 255);
  EXPECT_EQ(p.g, 0);
  EXPECT_EQ(p.b, 0);
  GlobalUnlock(hMem);
  GlobalFree(hMem);
  std::remove(path.c_str());
}

// Pictures the image library decodes but a pattern never comes as: each
// is refused like a file that is no image, whatever its name says.
TEST(Bitmap, OnlyPatternFormatsAreDecoded) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='3' height='2'><rect width='3' height='2' "
      "fill='red'/></svg>";
  const std::string xpm =
      "/* XPM */\nstatic char *p[] = {\n\"3 2 1 1\",\n\"r c #FF0000\",\n\"rrr\",\n\"rrr\"};\n";
  std::string pnm = "P6\n3 2\n255\n";
  // Six pixels of three bytes each.
  pnm.append(18, '\x7f');
  // An uncompressed true-colour TGA: its 18-byte header, then 3 x 2 pixels.
  std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0};
  tga.append(18, '\x7f');
  // Empty bytes mark a case that save_picture writes, with the name as its format; the others are
  // written as given.
  const struct {
    const char* name;
    std::string bytes;
  } others[] = {{"drawing.png", svg},
                {"icon.xpm", xpm},
                {"grey.pnm", pnm},
                {"grey.tga", tga},
                {"ico", std::string()}};
  for (const auto& other : others) {
    std::string path;
    if (other.bytes.empty()) {
      path = save_picture(other.name);
    } else {
      path = temp_path(other.name);
      write_bytes(path, std::vector<char>(other.bytes.begin(), other.bytes.end()));
    }
    GError* error = nullptr;
    // Decoding with the library directly decides nothing: it only lets a failure message tell
    // whether the library could read the file at all.
    GdkPixbuf* decodable = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (error) g_error_free(error);
    if (decodable) g_object_unref(decodable);
    void* hMem = nullptr;
    EXPECT_EQ(load(path, hMem), 0)
        << other.name << (decodable ? "" : " (not even the image library reads it)");
    EXPECT_EQ(hMem, nullptr) << other.name;
    std::remove(path.c_str());
  }
}

TEST(Bitmap, LoadReusesTheCallersBlock) {
  const std::string path = save_picture("png");
  // Seven bytes are too few for the result, so the block has to be resized while the handle stays
  // the same. The 78 bytes expected are 54 of headers and two rows of 12.
  void* hMem = GlobalAlloc(GMEM_MOVEABLE, 7);
  void* const before = hMem;
  ASSERT_EQ(load(path, hMem), 1);
  EXPECT_EQ(hMem, before);
  EXPECT_EQ(GlobalSize(hMem), 78u);
  GlobalFree(hMem);
  std::remove(path.c_str());
}

TEST(Bitmap, UnusableFilesReturnZeroAndLeaveTheBlock) {
  const std::string png = save_picture("png");
  const std::vector<char> good = read_bytes(png);
  const std::string truncated = temp_path("truncated.png");
  write_bytes(truncated, std::vector<char>(good.begin(), good.begin() + good.size() / 2));
  const std::string text = temp_path("notes.png");
  write_bytes(text, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  const std::string corrupt = temp_path("corrupt.png");
  std::vector<char> flipped = good;
  // The PNG signature and header chunk end before byte 40 and the end chunk fills the last 12
  // bytes, so the file still looks like a PNG and fails only in what lies between.
  for (std::size_t i = 40; i < flipped.size() - 12; ++i)
    flipped[i] = static_cast<char>(~flipped[i]);
  write_bytes(corrupt, flipped);
  // A BMP header claiming 50000 x 50000 pixels, with no pixels behind it.
  std::vector<char> huge(54, 0);
  // Rows of 150000 bytes times 50000 make 7500000000 bytes, more than 32 bits can count.
  const DWORD off = 54, info = 40, side = 50000, bits = 24;
  huge[0] = 'B';
  huge[1] = 'M';
  std::memcpy(&huge[10], &off, 4);
  std::memcpy(&huge[14], &info, 4);
  std::memcpy(&huge[18], &side, 4);
  std::memcpy(&huge[22], &side, 4);
  huge[26] = 1;
  std::memcpy(&huge[28], &bits, 2);
  const std::string absurd = temp_path("absurd.bmp");
  write_bytes(absurd, huge);

  const std::string cases[] = {temp_path("missing.png"), truncated, text, corrupt, absurd,
                               ::testing::TempDir()};
  for (const std::string& path : cases) {
    void* hMem = GlobalAlloc(GMEM_MOVEABLE, 5);
    // Five bytes: the four letters and their terminator, so the block can be compared as a string
    // afterwards.
    std::memcpy(GlobalLock(hMem), "keep", 5);
    GlobalUnlock(hMem);
    void* const before = hMem;
    EXPECT_EQ(load(path, hMem), 0) << path;
    EXPECT_EQ(hMem, before) << path;
    EXPECT_EQ(GlobalSize(hMem), 5u) << path;
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(hMem)), "keep") << path;
    GlobalUnlock(hMem);
    GlobalFree(hMem);
  }
  void* none = nullptr;
  EXPECT_EQ(AfxLoadImgToMem(nullptr, none), 0);
  EXPECT_EQ(none, nullptr);
  // The missing file was never made and the temporary directory must stay, so neither is in this
  // list.
  for (const std::string& path : {png, truncated, text, corrupt, absurd}) std::remove(path.c_str());
}

TEST(Bitmap, ScanLineWidth) {
  const int widths[] = {0, 1, 2, 3, 4, 5, 100};
  // Three bytes a pixel, rounded up to a multiple of 4: width 5 needs 15 and takes 16, width 4
  // needs 12 and takes just that.
  const int expected[] = {0, 4, 8, 12, 12, 16, 300};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(AfxScanLineWidth(widths[i]), expected[i]) << widths[i];
}

// A BMP file image of w x h with every pixel row filled with its row number.
void* make_bmp_image(int w, int h) {
  const int row = AfxScanLineWidth(w);
  // GHND clears the block, and only the pixel offset, width and height are filled in; the
  // signature, sizes and bit count stay zero.
  void* hMem = GlobalAlloc(GHND, 54 + static_cast<SIZE_T>(row) * h);
  BYTE* p = static_cast<BYTE*>(GlobalLock(hMem));
  const DWORD off = 54;
  std::memcpy(p + 10, &off, 4);
  std::memcpy(p + 18, &w, 4);
  std::memcpy(p + 22, &h, 4);
  // Rows are numbered in stored order, so row 0 is the bottom of the picture. The value is kept as
  // one byte, so numbers repeat after 256 rows.
  for (int y = 0; y < h; ++y) std::memset(p + 54 + y * row, y, row);
  GlobalUnlock(hMem);
  return hMem;
}

TEST(Bitmap, BitsCopyEveryRow) {
  void* hMem = make_bmp_image(100, 50);
  tagSIZE size{};
  void* hBits = GlobalAlloc(GMEM_MOVEABLE, 1);
  void* const before = hBits;
  ASSERT_EQ(AfxGetBmpBitsEx(hMem, hBits, size), 1);
  EXPECT_EQ(size.cx, 100);
  EXPECT_EQ(size.cy, 50);
  EXPECT_EQ(hBits, before);  // reused, resized
  ASSERT_EQ(GlobalSize(hBits), 15000u);
  const BYTE* bits = static_cast<const BYTE*>(GlobalLock(hBits));
  EXPECT_EQ(bits[0], 0);
  // The last byte of the last row: rows arrive in stored order, not flipped, and the copy reaches
  // the end of the 50 * 300 bytes.
  EXPECT_EQ(bits[300 * 49 + 299], 49);
  GlobalUnlock(hBits);
  GlobalFree(hBits);
  GlobalFree(hMem);
}

TEST(Bitmap, HeaderLargerThanItsBlockIsRefused) {
  void* hMem = make_bmp_image(10, 10);
  BYTE* p = static_cast<BYTE*>(GlobalLock(hMem));
  // A million rows of 32 bytes would need 32000000 bytes, while the block holds 54 + 320 = 374.
  const LONG lie = 1000000;
  std::memcpy(p + 22, &lie, 4);
  GlobalUnlock(hMem);
  void* hBits = nullptr;
  EXPECT_EQ(AfxGetBmpBits(hMem, hBits), 0);
  EXPECT_EQ(hBits, nullptr);
  // An offset beyond the block is refused too.
  p = static_cast<BYTE*>(GlobalLock(hMem));
  const LONG ten = 10;
  // The height is put right again so that only the offset is wrong. Added in 32 bits, this offset
  // and the 320 bytes of pixels wrap round to 304, which would seem to fit the 374-byte block.
  const DWORD far = 0xFFFFFFF0;
  std::memcpy(p + 22, &ten, 4);
  std::memcpy(p + 10, &far, 4);
  GlobalUnlock(hMem);
  EXPECT_EQ(AfxGetBmpBits(hMem, hBits), 0);
  EXPECT_EQ(hBits, nullptr);
  GlobalFree(hMem);
}

TEST(Bitmap, InfoHeaderForBottomUpRows) {
  BITMAPINFO bmi{};
  // Set beforehand so that a call that cleared the whole structure would be noticed.
  bmi.bmiColors[0].rgbRed = 9;
  AfxSetBmpInfo(bmi, tagSIZE{64, 32});
  EXPECT_EQ(bmi.bmiHeader.biSize, 40u);
  EXPECT_EQ(bmi.bmiHeader.biWidth, 64);
  // A positive height is what marks the rows as bottom-up.
  EXPECT_EQ(bmi.bmiHeader.biHeight, 32);
  EXPECT_EQ(bmi.bmiHeader.biPlanes, 1);
  EXPECT_EQ(bmi.bmiHeader.biBitCount, 24);
  EXPECT_EQ(bmi.bmiHeader.biCompression, BI_RGB);
  // Zero is allowed here for uncompressed BI_RGB rows, whose size follows from the other fields.
  EXPECT_EQ(bmi.bmiHeader.biSizeImage, 0u);
  EXPECT_EQ(bmi.bmiHeader.biXPelsPerMeter, 180);
  EXPECT_EQ(bmi.bmiHeader.biYPelsPerMeter, 180);
  EXPECT_EQ(bmi.bmiColors[0].rgbRed, 9);  // the colour table is left alone
}

}  // namespace
