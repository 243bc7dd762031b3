// PNG output: pictures written whole or row by row decode back to the
// same pixels, and a picture that is not finished leaves the path as it
// was.
#include <quorl/platform/png.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PngOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/quorl-png-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override {
    std::remove(Path().c_str());
    rmdir(m_dir.c_str());
  }
  std::string Path() const { return m_dir + "/picture.png"; }
  bool Exists() const { return access(Path().c_str(), F_OK) == 0; }
  // The names in the folder: what a writer left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(m_dir.c_str())) {
      while (const dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
          names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }

  std::string m_dir;
};

// A picture whose every pixel differs, rows padded past their width and
// the X byte set to noise, so a mix-up of channels, rows or strides shows.
struct Picture {
  int width = 5, height = 3, stride = 5 * 4 + 12;
  std::vector<BYTE> bits = std::vector<BYTE>(static_cast<std::size_t>(stride) * height, 0xEE);
  Picture() {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        BYTE* p = &bits[static_cast<std::size_t>(y) * stride + x * 4];
        p[0] = static_cast<BYTE>(10 + x);       // B
        p[1] = static_cast<BYTE>(100 + y);      // G
        p[2] = static_cast<BYTE>(200 + x + y);  // R
        p[3] = static_cast<BYTE>(x * 31 + y);   // X: not part of the picture
      }
  }
};

TEST_F(PngOutput, DecodesBackToTheSamePixels) {
  const Picture pic;
  ASSERT_TRUE(
      quorl::SavePixelsAsPng(pic.bits.data(), pic.width, pic.height, pic.stride, Path().c_str()));
  GError* error = nullptr;
  GdkPixbuf* png = gdk_pixbuf_new_from_file(Path().c_str(), &error);
  ASSERT_NE(png, nullptr) << (error ? error->message : "");
  EXPECT_EQ(gdk_pixbuf_get_width(png), pic.width);
  EXPECT_EQ(gdk_pixbuf_get_height(png), pic.height);
  EXPECT_FALSE(gdk_pixbuf_get_has_alpha(png));
  const int channels = gdk_pixbuf_get_n_channels(png);
  const guchar* px = gdk_pixbuf_get_pixels(png);
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      const guchar* p = px + y * gdk_pixbuf_get_rowstride(png) + x * channels;
      EXPECT_EQ(p[0], 200 + x + y) << x << "," << y;
      EXPECT_EQ(p[1], 100 + y) << x << "," << y;
      EXPECT_EQ(p[2], 10 + x) << x << "," << y;
    }
  g_object_unref(png);
}

TEST_F(PngOutput, BottomUpRowsAreWrittenTopRowFirst) {
  // Memory holding the bottom row first: the top row is the last in memory
  // and the stride is negative, as for a bottom-up DIB section.
  const Picture pic;
  const BYTE* top = pic.bits.data() + static_cast<std::size_t>(pic.height - 1) * pic.stride;
  ASSERT_TRUE(quorl::SavePixelsAsPng(top, pic.width, pic.height, -pic.stride, Path().c_str()));
  GdkPixbuf* png = gdk_pixbuf_new_from_file(Path().c_str(), nullptr);
  ASSERT_NE(png, nullptr);
  const int channels = gdk_pixbuf_get_n_channels(png);
  for (int y = 0; y < pic.height; ++y) {
    const guchar* p = gdk_pixbuf_get_pixels(png) + y * gdk_pixbuf_get_rowstride(png) + channels;
    EXPECT_EQ(p[1], 100 + (pic.height - 1 - y)) << "row " << y;
  }
  g_object_unref(png);
}

TEST_F(PngOutput, RefusesWhatIsNotAPicture) {
  const Picture pic;
  const BYTE* bits = pic.bits.data();
  struct Case {
    const char* name;
    const BYTE* bits;
    int width, height, stride;
  };
  const Case cases[] = {
      {"no pixels", nullptr, 5, 3, 32},
      {"zero width", bits, 0, 3, 32},
      {"zero height", bits, 5, 0, 32},
      {"negative height", bits, 5, -3, 32},
      {"stride shorter than a row", bits, 5, 3, 19},
      {"negative stride shorter than a row", bits, 5, 3, -19},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(quorl::SavePixelsAsPng(c.bits, c.width, c.height, c.stride, Path().c_str()))
        << c.name;
    EXPECT_FALSE(Exists()) << c.name;
  }
  EXPECT_FALSE(quorl::SavePixelsAsPng(bits, 5, 3, 32, nullptr));
}

// The green byte of each decoded row's second pixel, or nothing when the
// file does not decode.
std::vector<int> DecodedGreens(const std::string& path) {
  GdkPixbuf* png = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (!png) return {};
  std::vector<int> greens;
  const int channels = gdk_pixbuf_get_n_channels(png);
  for (int y = 0; y < gdk_pixbuf_get_height(png); ++y)
    greens.push_back(gdk_pixbuf_get_pixels(png)[y * gdk_pixbuf_get_rowstride(png) + channels + 1]);
  g_object_unref(png);
  return greens;
}

TEST_F(PngOutput, RowsWrittenInBandsMakeOnePicture) {
  const Picture pic;
  quorl::PngRowWriter writer;
  ASSERT_TRUE(writer.Open(Path().c_str(), pic.width, 2 * pic.height));
  ASSERT_TRUE(writer.WriteRows(pic.bits.data(), pic.stride, 2));
  ASSERT_TRUE(writer.WriteRows(pic.bits.data() + 2 * pic.stride, pic.stride, 1));
  ASSERT_TRUE(writer.WriteRows(pic.bits.data(), pic.stride, pic.height));
  EXPECT_FALSE(Exists()) << "the picture appears only when finished";
  EXPECT_FALSE(writer.WriteRows(pic.bits.data(), pic.stride, 1))
      << "no more rows than the picture has";
  ASSERT_TRUE(writer.Finish());
  EXPECT_EQ(DecodedGreens(Path()), (std::vector<int>{100, 101, 102, 100, 101, 102}));
  EXPECT_EQ(Files(), std::vector<std::string>{"picture.png"}) << "no temporary file is left";
}

TEST_F(PngOutput, UnfinishedPictureLeavesTheOldFile) {
  const Picture pic;
  ASSERT_TRUE(
      quorl::SavePixelsAsPng(pic.bits.data(), pic.width, pic.height, pic.stride, Path().c_str()));
  struct Case {
    const char* name;
    int rowsWritten;
    bool finish;
  };
  // Rows missing at Finish, and a writer dropped before Finish.
  for (const Case& c : {Case{"rows missing", 2, true}, Case{"never finished", 4, false}}) {
    {
      quorl::PngRowWriter writer;
      ASSERT_TRUE(writer.Open(Path().c_str(), pic.width, 4)) << c.name;
      for (int y = 0; y < c.rowsWritten; ++y)
        ASSERT_TRUE(writer.WriteRows(pic.bits.data(), pic.stride, 1));
      if (c.finish) {
        EXPECT_FALSE(writer.Finish()) << c.name;
      }
    }
    EXPECT_EQ(DecodedGreens(Path()), (std::vector<int>{100, 101, 102}))
        << c.name << ": the old picture stays";
    EXPECT_EQ(Files(), std::vector<std::string>{"picture.png"}) << c.name;
  }
}

TEST_F(PngOutput, UnwritablePathFails) {
  const Picture pic;
  const std::string path = m_dir + "/no/such/folder/picture.png";
  EXPECT_FALSE(
      quorl::SavePixelsAsPng(pic.bits.data(), pic.width, pic.height, pic.stride, path.c_str()));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
