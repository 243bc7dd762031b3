// LDye's OpenGL image: power-of-two sizes, the RGBA pixels of plain, keyed
// and shading-mask dyes, transparency, and display lists that belong to
// one dye and one context.
#include "fill_fixtures.h"

#include <quorl/platform/gl.h>
#include <support/gl_canvas.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace filltest;

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", a " << c.a << ")";
}

// Pixel (x, y) of the dye's OpenGL image, top row first.
Rgba TexturePixel(const LDye& d, int x, int y) {
  const BYTE* image = static_cast<const BYTE*>(GlobalLock(d.m_hTexture));
  const BYTE* p = image + (static_cast<SIZE_T>(y) * d.m_szTexture.cx + x) * 4;
  const Rgba c{p[0], p[1], p[2], p[3]};
  GlobalUnlock(d.m_hTexture);
  return c;
}

std::vector<BYTE> TextureBytes(const LDye& d) {
  std::vector<BYTE> bytes(GlobalSize(d.m_hTexture));
  std::memcpy(bytes.data(), GlobalLock(d.m_hTexture), bytes.size());
  GlobalUnlock(d.m_hTexture);
  return bytes;
}

// What the dye's display list loads as the current 2-D texture.
std::vector<BYTE> ImageLoadedByList(const LDye& d) {
  glCallList(static_cast<GLuint>(d.m_nList));
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  std::vector<BYTE> bytes(static_cast<SIZE_T>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  return bytes;
}

PixelFunction Uniform(Rgb c) {
  return [c](int, int) { return c; };
}

class DyeImage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.ok()) << "no OpenGL context: is Mesa's EGL installed?"; }
  GlCanvas gl;
};

struct SizeCase {
  int width, height, textureWidth, textureHeight;
};

TEST_F(DyeImage, SizeIsRoundedUpToPowersOfTwo) {
  const SizeCase cases[] = {
      {100, 60, 128, 64}, {64, 64, 64, 64}, {1, 1, 1, 1}, {65, 2, 128, 2}, {3, 129, 4, 256}};
  for (const SizeCase& c : cases) {
    LDye d;
    SetPattern(d, c.width, c.height, Uniform({9, 9, 9}));
    ASSERT_EQ(d.PrepareOpenGLPattern(), 1) << c.width << " x " << c.height;
    EXPECT_EQ(d.m_szTexture, CSize(c.textureWidth, c.textureHeight))
        << c.width << " x " << c.height;
    EXPECT_EQ(GlobalSize(d.m_hTexture), static_cast<SIZE_T>(c.textureWidth) * c.textureHeight * 4);
  }
}

// Four quadrants of distinct colours: the image keeps them where they are,
// top row first, red first in each pixel, opaque.
TEST_F(DyeImage, PlainPatternKeepsColoursAndOrientation) {
  LDye d;
  SetPattern(d, 100, 60, [](int x, int y) {
    if (y < 30) return x < 50 ? Rgb{200, 10, 20} : Rgb{10, 200, 30};
    return x < 50 ? Rgb{30, 20, 200} : Rgb{120, 130, 140};
  });
  ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  ASSERT_EQ(d.m_szTexture, CSize(128, 64));
  // Points well inside each quadrant once scaled by 128/100 and 64/60.
  EXPECT_EQ(TexturePixel(d, 20, 10), (Rgba{200, 10, 20, 255}));
  EXPECT_EQ(TexturePixel(d, 108, 10), (Rgba{10, 200, 30, 255}));
  EXPECT_EQ(TexturePixel(d, 20, 54), (Rgba{30, 20, 200, 255}));
  EXPECT_EQ(TexturePixel(d, 108, 54), (Rgba{120, 130, 140, 255}));
}

struct KeyCase {
  const char* name;
  Rgb pixel;
  COLORREF key;
  BYTE tolerance;
  int alpha;
};

// The key's distance is the sum of the three channel differences; at most
// the tolerance makes the pixel transparent, its colour unchanged.
TEST_F(DyeImage, KeyColourWithinToleranceBecomesTransparent) {
  const KeyCase cases[] = {
      {"white, distance 5", {252, 253, 255}, RGB(255, 255, 255), 10, 0},
      {"white, distance 23", {240, 250, 252}, RGB(255, 255, 255), 10, 255},
      {"distance equal to tolerance", {250, 255, 255}, RGB(255, 255, 255), 5, 0},
      {"distance one past tolerance", {250, 255, 255}, RGB(255, 255, 255), 4, 255},
      {"coloured key, channels in key order", {12, 18, 33}, RGB(10, 20, 30), 7, 0},
      {"coloured key, blue and red swapped", {30, 20, 10}, RGB(10, 20, 30), 7, 255},
      {"tolerance 0 needs the exact colour", {10, 20, 30}, RGB(10, 20, 30), 0, 0},
  };
  for (const KeyCase& c : cases) {
    LDye d;
    d.m_nFillMode = kDyeFillKeyed;
    d.m_crKey = c.key;
    d.m_byTolerance = c.tolerance;
    SetPattern(d, 100, 60, Uniform(c.pixel));
    ASSERT_EQ(d.PrepareOpenGLPattern(), 1) << c.name;
    EXPECT_EQ(TexturePixel(d, 64, 32), (Rgba{c.pixel.r, c.pixel.g, c.pixel.b, c.alpha})) << c.name;
  }
}

// Without bit 2 the key colour is only the shading mask's grey reference.
TEST_F(DyeImage, PlainModeIgnoresTheKey) {
  LDye d;
  d.m_crKey = RGB(255, 255, 255);
  SetPattern(d, 10, 10, Uniform(kWhite));
  ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  EXPECT_EQ(TexturePixel(d, 5, 5), (Rgba{255, 255, 255, 255}));
}

// Shading mask with key grey 128: darker pixels darken with alpha
// A * (128 - v) / 128, lighter ones lighten with A * (v - 128) / 127.
TEST_F(DyeImage, ShadingMaskDarkensAndLightensByDistanceFromKeyGrey) {
  LDye d;
  d.m_nFillMode = kDyeFillShading;
  d.m_crKey = RGB(128, 128, 128);
  SetPattern(d, 100, 60, [](int x, int) {
    if (x < 25) return Rgb{0, 0, 0};
    if (x < 50) return Rgb{128, 128, 128};
    if (x < 75) return Rgb{200, 200, 200};
    return Rgb{100, 50, 30};  // grey (100 + 50 + 30) / 3 = 60
  });
  ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  EXPECT_EQ(TexturePixel(d, 12, 32), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(TexturePixel(d, 48, 32), (Rgba{0, 0, 0, 0}));
  // 255 * 72 / 127 = 144.57
  EXPECT_EQ(TexturePixel(d, 80, 32), (Rgba{255, 255, 255, 144}));
  // 255 * 68 / 128 = 135.47
  EXPECT_EQ(TexturePixel(d, 115, 32), (Rgba{0, 0, 0, 135}));
}

// The extremes of the key grey, where one factor would divide by zero.
TEST_F(DyeImage, ShadingMaskWithBlackOrWhiteKey) {
  LDye black, white;
  for (LDye* d : {&black, &white}) {
    d->m_nFillMode = kDyeFillShading;
    SetPattern(*d, 4, 4, [](int x, int) { return x < 2 ? Rgb{0, 0, 0} : Rgb{51, 51, 51}; });
  }
  black.m_crKey = RGB(0, 0, 0);
  white.m_crKey = RGB(255, 255, 255);
  ASSERT_EQ(black.PrepareOpenGLPattern(), 1);
  ASSERT_EQ(white.PrepareOpenGLPattern(), 1);
  // Black key: black stays clear, grey 51 lightens with 255 * 51 / 255.
  EXPECT_EQ(TexturePixel(black, 0, 0), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(TexturePixel(black, 3, 0), (Rgba{255, 255, 255, 51}));
  // White key: everything darkens, black fully, grey 51 by 204 / 255.
  EXPECT_EQ(TexturePixel(white, 0, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(TexturePixel(white, 3, 0), (Rgba{0, 0, 0, 204}));
}

// Half transparency: alpha trunc(0.5 * 255) = 127 wherever the modes leave
// the dye's alpha, and the modes scale from it.
TEST_F(DyeImage, TransparencyScalesTheAlpha) {
  LDye plain, keyed, shading;
  for (LDye* d : {&plain, &keyed, &shading}) d->m_dTransparency = 0.5;
  SetPattern(plain, 100, 60, Uniform({10, 20, 30}));
  keyed.m_nFillMode = kDyeFillKeyed;
  SetPattern(keyed, 100, 60, [](int x, int) { return x < 50 ? kWhite : Rgb{0, 0, 0}; });
  shading.m_nFillMode = kDyeFillShading;
  shading.m_crKey = RGB(128, 128, 128);
  SetPattern(shading, 100, 60, Uniform({0, 0, 0}));
  for (LDye* d : {&plain, &keyed, &shading}) ASSERT_EQ(d->PrepareOpenGLPattern(), 1);
  EXPECT_EQ(TexturePixel(plain, 0, 0), (Rgba{10, 20, 30, 127}));
  EXPECT_EQ(TexturePixel(plain, 127, 63), (Rgba{10, 20, 30, 127}));
  EXPECT_EQ(TexturePixel(keyed, 10, 30), (Rgba{255, 255, 255, 0}));
  EXPECT_EQ(TexturePixel(keyed, 110, 30), (Rgba{0, 0, 0, 127}));
  EXPECT_EQ(TexturePixel(shading, 64, 32), (Rgba{0, 0, 0, 127}));
}

TEST_F(DyeImage, TransparencyOutsideZeroToOneIsClamped) {
  LDye invisible, opaque;
  invisible.m_dTransparency = 1.5;
  opaque.m_dTransparency = -1.0;
  for (LDye* d : {&invisible, &opaque}) {
    SetPattern(*d, 2, 2, Uniform({1, 2, 3}));
    ASSERT_EQ(d->PrepareOpenGLPattern(), 1);
  }
  EXPECT_EQ(TexturePixel(invisible, 0, 0).a, 0);
  EXPECT_EQ(TexturePixel(opaque, 0, 0).a, 255);
}

TEST_F(DyeImage, ListLoadsTheImageAndIsReplacedOnPreparingAgain) {
  LDye d;
  SetPattern(d, 100, 60, [](int x, int y) { return Rgb{BYTE(x * 2), BYTE(y * 4), 77}; });
  ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  const int first = d.m_nList;
  ASSERT_NE(first, -1);
  EXPECT_EQ(ImageLoadedByList(d), TextureBytes(d));

  SetPattern(d, 3, 5, Uniform({1, 2, 3}));
  ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  EXPECT_EQ(d.m_szTexture, CSize(4, 8));
  EXPECT_EQ(ImageLoadedByList(d), TextureBytes(d));
  // The old list is gone: either its name was free to be given again, or
  // it names no list any more.
  if (d.m_nList != first) {
    EXPECT_FALSE(glIsList(static_cast<GLuint>(first)));
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DyeImage, DestroyingADyeDeletesItsList) {
  GLuint list = 0;
  {
    LDye d;
    SetPattern(d, 8, 8, Uniform({1, 2, 3}));
    ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
    list = static_cast<GLuint>(d.m_nList);
    ASSERT_TRUE(glIsList(list));
  }
  EXPECT_FALSE(glIsList(list));
}

// Copies compile lists of their own: the source's destruction leaves them
// working, and they load the same image.
TEST_F(DyeImage, CopiesHaveListsOfTheirOwn) {
  auto source = std::make_unique<LDye>();
  SetPattern(*source, 30, 20, [](int x, int y) { return Rgb{BYTE(x * 8), BYTE(y * 12), 5}; });
  ASSERT_EQ(source->PrepareOpenGLPattern(), 1);
  const std::vector<BYTE> image = TextureBytes(*source);

  LDye copied(*source);
  LDye assigned;
  SetPattern(assigned, 2, 2, Uniform({0, 0, 0}));
  ASSERT_EQ(assigned.PrepareOpenGLPattern(), 1);
  const GLuint replaced = static_cast<GLuint>(assigned.m_nList);
  assigned = *source;
  EXPECT_FALSE(glIsList(replaced));

  for (const LDye* d : {&copied, &assigned}) {
    EXPECT_NE(d->m_nList, -1);
    EXPECT_NE(d->m_nList, source->m_nList);
  }
  EXPECT_NE(copied.m_nList, assigned.m_nList);
  source.reset();
  for (const LDye* d : {&copied, &assigned}) {
    ASSERT_TRUE(glIsList(static_cast<GLuint>(d->m_nList)));
    EXPECT_EQ(ImageLoadedByList(*d), image);
  }
}

// A list belongs to the context it was compiled in: destroying its dye
// while another context is current leaves that context's lists alone.
TEST_F(DyeImage, ListIsDeletedOnlyInItsOwnContext) {
  auto first = std::make_unique<LDye>();
  SetPattern(*first, 4, 4, Uniform({1, 2, 3}));
  ASSERT_EQ(first->PrepareOpenGLPattern(), 1);

  GlCanvas other;
  ASSERT_TRUE(other.ok());
  LDye second;
  SetPattern(second, 4, 4, Uniform({4, 5, 6}));
  ASSERT_EQ(second.PrepareOpenGLPattern(), 1);
  ASSERT_EQ(second.m_nList, first->m_nList) << "each context numbers its lists from 1";
  first.reset();
  EXPECT_TRUE(glIsList(static_cast<GLuint>(second.m_nList)));
}

TEST_F(DyeImage, OutOfMemoryTellsTheUserAndKeepsTheList) {
  LDye d;
  SetPattern(d, 8, 8, Uniform({1, 2, 3}));
  ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  const int list = d.m_nList;

  RecordingMessages messages;
  // A 65536 x 65536 RGBA image needs 16 GiB, more than any block can hold.
  d.m_szPattern = CSize(40000, 40000);
  EXPECT_EQ(d.PrepareOpenGLPattern(), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "内存不足!");
  EXPECT_EQ(d.m_hTexture, nullptr);
  EXPECT_EQ(d.m_nList, list);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(list)));
}

// Rows that do not cover the pattern's size are never read.
TEST_F(DyeImage, PatternRowsShorterThanItsSizeAreRefused) {
  RecordingMessages messages;
  LDye d;
  SetPattern(d, 10, 10, Uniform({1, 2, 3}));
  d.m_szPattern = CSize(100, 60);
  EXPECT_EQ(d.PrepareOpenGLPattern(), 0);
  EXPECT_EQ(d.m_nList, -1);
  EXPECT_TRUE(messages.texts.empty());

  LDye empty;
  empty.m_szPattern = CSize(4, 4);
  EXPECT_EQ(empty.PrepareOpenGLPattern(), 0);
  EXPECT_EQ(empty.m_nList, -1);
}

TEST(DyeImageWithoutContext, PreparingNeedsACurrentContext) {
  LDye d;
  SetPattern(d, 4, 4, Uniform({1, 2, 3}));
  EXPECT_EQ(d.PrepareOpenGLPattern(), 0);
  EXPECT_EQ(d.m_hTexture, nullptr);
  EXPECT_EQ(d.m_nList, -1);
}

TEST(DyeImageWithoutContext, CopyOfAPreparedDyeMadeOutsideAContextHasNoList) {
  LDye d;
  SetPattern(d, 4, 4, Uniform({1, 2, 3}));
  {
    GlCanvas gl;
    ASSERT_TRUE(gl.ok());
    ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  }
  const LDye c(d);
  EXPECT_EQ(c.m_nList, -1);
  EXPECT_EQ(c.m_szTexture, CSize(4, 4));
  EXPECT_NE(c.m_hTexture, nullptr);
}

}  // namespace
