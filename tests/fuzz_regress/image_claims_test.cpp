// Image files whose headers claim more than the file can hold: the loader
// refuses them before the decoder allocates for the claim, and leaves the
// caller's block alone.
#include <quorl/fill/bitmap.h>
#include <quorl/platform/memory.h>

#include <support/byte_layout.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A BMP file header and a 40-byte info header.
struct BmpHeader {
  std::uint32_t offBits = 54;
  std::uint32_t infoBytes = 40;
  std::int32_t width = 4;
  std::int32_t height = 2;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t colours = 0;
};

ByteLayout bmp(const BmpHeader& h, std::uint32_t fileBytes) {
  ByteLayout b;
  b.Bytes({'B', 'M'}).U32(fileBytes).U32(0).U32(h.offBits);
  b.U32(h.infoBytes).I32(h.width).I32(h.height).U16(1).U16(h.bitCount).U32(h.compression);
  b.U32(0).I32(2835).I32(2835).U32(h.colours).U32(0);
  return b;
}

// A run-length coded 8-bit picture of one palette colour that ends at once
// (end of bitmap): a few bytes hold a picture of any size.
std::vector<BYTE> rle_picture(int width, int height) {
  BmpHeader h;
  h.width = width;
  h.height = height;
  h.bitCount = 8;
  h.compression = 1;  // 8-bit run-length coding
  h.colours = 1;
  h.offBits = 54 + 4;
  return bmp(h, 54 + 4 + 2).Bytes({0x20, 0x40, 0x60, 0}).Bytes({0, 1}).bytes();
}

// The rows of the picture, nothing after them.
std::vector<BYTE> with_rows(const BmpHeader& h, std::size_t rowBytes) {
  ByteLayout b = bmp(h, static_cast<std::uint32_t>(54 + rowBytes));
  return b.Zeros(rowBytes).bytes();
}

class ImageFile {
 public:
  explicit ImageFile(const std::vector<BYTE>& bytes) {
    char name[] = "/tmp/quorl-image-claims-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    m_path.assign(name, name + sizeof name);
  }
  ~ImageFile() { unlink(m_path.data()); }
  char* path() { return m_path.data(); }

 private:
  std::vector<char> m_path;
};

struct ClaimCase {
  const char* what;
  std::vector<BYTE> bytes;
};

std::ostream& operator<<(std::ostream& os, const ClaimCase& c) { return os << c.what; }

class ImageClaimsTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(ImageClaimsTest, IsRefusedAndLeavesTheBlock) {
  ImageFile file(GetParam().bytes);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  void* hMem = block;
  EXPECT_EQ(AfxLoadImgToMem(file.path(), hMem), 0);
  EXPECT_EQ(hMem, block);
  EXPECT_EQ(GlobalSize(block), 16u);
  GlobalFree(block);
}

// The 4 x 2 picture's header with one field damaged.
template <class Damage>
BmpHeader damaged(Damage damage) {
  BmpHeader h;
  damage(h);
  return h;
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ImageClaimsTest,
    ::testing::Values(
        ClaimCase{"4 x 16777216 pixels, one row given",
                  with_rows(damaged([](BmpHeader& h) { h.height = 16777216; }), 12)},
        ClaimCase{"pixel rows said to start 4 GB in",
                  with_rows(damaged([](BmpHeader& h) { h.offBits = 0xFF060036; }), 24)},
        ClaimCase{"an info header said to take 4 GB",
                  with_rows(damaged([](BmpHeader& h) { h.infoBytes = 0xFF000028; }), 24)},
        ClaimCase{
            "a colour table said to take 11 GB",
            with_rows(damaged([](BmpHeader& h) { h.bitCount = 1, h.colours = 0xA8800008; }), 8)},
        ClaimCase{"1500 x 1500 pixels in 60 bytes", rle_picture(1500, 1500)}));

// A picture in proportion to its file decodes, however little the file
// holds for it.
TEST(ImageClaims, SmallPictureOfFewBytesLoads) {
  ImageFile file(rle_picture(1000, 1000));
  void* hMem = nullptr;
  ASSERT_EQ(AfxLoadImgToMem(file.path(), hMem), 1);
  tagSIZE size{};
  AfxGetBmpSize(hMem, size);
  EXPECT_EQ(size.cx, 1000);
  EXPECT_EQ(size.cy, 1000);
  GlobalFree(hMem);
}

}  // namespace
