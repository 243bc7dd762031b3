// The text engine on real installed fonts: face resolution and fallback,
// the meaning of the logical height, measuring and rasterising lines.
#include <quorl/platform/text_engine_p.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

using quorl::detail::ResolveFont;
using quorl::detail::TextFont;

namespace {

// The default face of text blocks, as its code page 936 bytes.
constexpr const char* kSongTiCp936 = "\xCB\xCE\xCC\xE5";
// Two different Chinese characters, 中 and 文, as UTF-8.
constexpr const char* kZhong = "\xE4\xB8\xAD";
constexpr const char* kWen = "\xE6\x96\x87";
// Every pixel a line can reach.
constexpr RECT kEverywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

LOGFONTA Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

int Measure(const TextFont& font, const std::string& text) {
  return font.MeasureLine(text.data(), static_cast<int>(text.size()));
}

// What RenderLine plotted, as a sparse picture.
struct Ink {
  struct Dot {
    int x, y;
    BYTE coverage;
  };
  std::vector<Dot> dots;

  static Ink Of(const TextFont& font, const std::string& text, int x = 0, int y = 0) {
    Ink ink;
    font.RenderLine(text.data(), static_cast<int>(text.size()), x, y, kEverywhere,
                    [&](int px, int py, BYTE c) {
                      ink.dots.push_back({px, py, c});
                    });
    return ink;
  }
  bool empty() const { return dots.empty(); }
  int left() const {
    return fold([](const Dot& d) { return d.x; }, std::less<>());
  }
  int right() const {
    return fold([](const Dot& d) { return d.x; }, std::greater<>());
  }
  int top() const {
    return fold([](const Dot& d) { return d.y; }, std::less<>());
  }
  int bottom() const {
    return fold([](const Dot& d) { return d.y; }, std::greater<>());
  }
  long total() const {
    long sum = 0;
    for (const Dot& d : dots) sum += d.coverage;
    return sum;
  }
  // The dots relative to the top-left of their bounds, for comparing shapes.
  std::vector<std::tuple<int, int, int>> shape() const {
    std::vector<std::tuple<int, int, int>> s;
    for (const Dot& d : dots) s.emplace_back(d.x - left(), d.y - top(), d.coverage);
    std::sort(s.begin(), s.end());
    return s;
  }

 private:
  template <class Key, class Better>
  int fold(Key key, Better better) const {
    int best = key(dots.front());
    for (const Dot& d : dots)
      if (better(key(d), best)) best = key(d);
    return best;
  }
};

TEST(TextFont, DefaultChineseFaceResolvesToInstalledSongFace) {
  // The code page 936 bytes, their UTF-8 form and the Latin name all name
  // the same serif CJK face.
  for (const char* face : {kSongTiCp936, "\xE5\xAE\x8B\xE4\xBD\x93", "SimSun"}) {
    const auto font = ResolveFont(Font(face, -40));
    EXPECT_EQ(font->FamilyName().rfind("AR PL UMing", 0), 0u)
        << face << " -> " << font->FamilyName();
  }
}

TEST(TextFont, UnknownFaceFallsBackToTheDefaultFace) {
  const auto unknown = ResolveFont(Font("No Such Face Anywhere", -20));
  const auto unnamed = ResolveFont(Font("", -20));
  EXPECT_EQ(unknown->FamilyName(), unnamed->FamilyName());
  EXPECT_FALSE(unknown->FamilyName().empty());
  EXPECT_GT(Measure(*unknown, "Hello"), 0);
  EXPECT_FALSE(Ink::Of(*unknown, "Hello").empty());
}

TEST(TextFont, LatinFaceResolvesByName) {
  EXPECT_EQ(ResolveFont(Font("DejaVu Serif", -20))->FamilyName(), "DejaVu Serif");
  EXPECT_EQ(ResolveFont(Font("DejaVu Sans", -20))->FamilyName(), "DejaVu Sans");
}

TEST(TextFont, ExtentsGrowWithTheText) {
  const auto font = ResolveFont(Font("DejaVu Sans", -20));
  const std::string text = "Wide text, measured";
  int previous = 0;
  for (std::size_t n = 1; n <= text.size(); ++n) {
    const int width = Measure(*font, text.substr(0, n));
    EXPECT_GT(width, previous) << "after " << n << " characters";
    previous = width;
  }
  // A line measures the sum of its parts: advances are whole pixels.
  EXPECT_EQ(Measure(*font, "abcdef"), Measure(*font, "abc") + Measure(*font, "def"));
  EXPECT_EQ(Measure(*font, ""), 0);
}

TEST(TextFont, NegativeHeightIsTheEmAndPositiveTheCell) {
  for (const char* face : {"DejaVu Sans", kSongTiCp936}) {
    for (LONG h : {12, 20, 40, 97}) {
      const auto cell = ResolveFont(Font(face, h));
      const auto em = ResolveFont(Font(face, -h));
      EXPECT_EQ(cell->LineHeight(), h) << face << " " << h;
      // The cell holds the em plus the face's leading, so it is taller
      // than the em and its glyphs are smaller (visibly so once the
      // leading is worth whole pixels of advance).
      EXPECT_GT(em->LineHeight(), h) << face << " " << h;
      EXPECT_LE(Measure(*cell, "Hxg"), Measure(*em, "Hxg")) << face << " " << h;
      if (h >= 40) {
        EXPECT_LT(Measure(*cell, "Hxg"), Measure(*em, "Hxg")) << face << " " << h;
      }
      EXPECT_GT(cell->Ascent(), 0);
      EXPECT_LT(cell->Ascent(), cell->LineHeight());
    }
  }
}

TEST(TextFont, ZeroHeightIsAReadableDefault) {
  const auto font = ResolveFont(Font("DejaVu Sans", 0));
  EXPECT_GE(font->LineHeight(), 12);
  EXPECT_LE(font->LineHeight(), 24);
  EXPECT_GT(Measure(*font, "abc"), 0);
}

TEST(TextFont, WildHeightsStayBounded) {
  for (LONG h : {LONG(INT_MIN), LONG(INT_MAX), LONG(-100000), LONG(100000)}) {
    const auto font = ResolveFont(Font("DejaVu Sans", h));
    EXPECT_GT(font->LineHeight(), 0) << h;
    EXPECT_LE(font->LineHeight(), 2 * 4096) << h;
  }
}

TEST(TextFont, GlyphsSitOnTheBaselineInsideTheLineBox) {
  const auto font = ResolveFont(Font("DejaVu Sans", -30));
  const int x = 7, y = 11;
  const int baseline = y + font->Ascent();
  const Ink x_ink = Ink::Of(*font, "x", x, y);
  const Ink g_ink = Ink::Of(*font, "g", x, y);
  const Ink cap = Ink::Of(*font, "H", x, y);
  // "x" and "H" rest on the baseline; "g" descends below it.
  EXPECT_EQ(x_ink.bottom(), baseline - 1);
  EXPECT_EQ(cap.bottom(), baseline - 1);
  EXPECT_GT(g_ink.bottom(), baseline + 2);
  // The capital reaches higher than the small letter.
  EXPECT_LT(cap.top(), x_ink.top());
  for (const Ink* ink : {&x_ink, &g_ink, &cap}) {
    EXPECT_GE(ink->top(), y);
    EXPECT_LT(ink->bottom(), y + font->LineHeight());
    EXPECT_GE(ink->left(), x);
  }
}

TEST(TextFont, DrawingAdvancesAsMeasuringDoes) {
  const auto font = ResolveFont(Font("DejaVu Sans", -24));
  // The second "I" is drawn one measured "I" to the right of the first.
  const Ink one = Ink::Of(*font, "I", 0, 0);
  const Ink two = Ink::Of(*font, "II", 0, 0);
  EXPECT_EQ(two.right() - one.right(), Measure(*font, "I"));
  // Drawing at another origin moves every dot by the same amount.
  const Ink moved = Ink::Of(*font, "Aq", 40, 25);
  const Ink home = Ink::Of(*font, "Aq", 0, 0);
  EXPECT_EQ(moved.left() - home.left(), 40);
  EXPECT_EQ(moved.top() - home.top(), 25);
  EXPECT_EQ(moved.shape(), home.shape());
}

TEST(TextFont, ChineseTextGetsGlyphsFromACjkFace) {
  // A Latin face has no Chinese glyphs: they come from a CJK fallback. Real
  // glyphs are full-width and differ from each other, where a missing-glyph
  // box would be narrow and the same for every character.
  for (const char* face : {"DejaVu Sans", kSongTiCp936}) {
    const auto font = ResolveFont(Font(face, -32));
    const Ink zhong = Ink::Of(*font, kZhong);
    const Ink wen = Ink::Of(*font, kWen);
    ASSERT_FALSE(zhong.empty()) << face;
    ASSERT_FALSE(wen.empty()) << face;
    EXPECT_NE(zhong.shape(), wen.shape()) << face;
    EXPECT_NEAR(Measure(*font, kZhong), 32, 2) << face;
    EXPECT_GT(zhong.right() - zhong.left(), 20) << face;
  }
}

TEST(TextFont, CodePage936TextDrawsAsItsUtf8Form) {
  const auto font = ResolveFont(Font(kSongTiCp936, -24));
  const std::string cp936 = "A\xD6\xD0\xCE\xC4";  // A中文
  const std::string utf8 = std::string("A") + kZhong + kWen;
  EXPECT_EQ(Measure(*font, cp936), Measure(*font, utf8));
  EXPECT_EQ(Ink::Of(*font, cp936).shape(), Ink::Of(*font, utf8).shape());
}

TEST(TextFont, ControlCharactersTakeNoSpace) {
  const auto font = ResolveFont(Font("DejaVu Sans", -20));
  EXPECT_EQ(Measure(*font, "ab\r"), Measure(*font, "ab"));
  EXPECT_EQ(Ink::Of(*font, "a\tb").shape(), Ink::Of(*font, "ab").shape());
}

TEST(TextFont, StyleFlagsChangeTheInk) {
  const auto plain = ResolveFont(Font("DejaVu Sans", -24));
  const auto bold = ResolveFont(Font("DejaVu Sans", -24, FW_BOLD));
  EXPECT_GT(Ink::Of(*bold, "Hello").total(), Ink::Of(*plain, "Hello").total());
  // A face without a bold style is emboldened.
  const auto song = ResolveFont(Font(kSongTiCp936, -24));
  const auto songBold = ResolveFont(Font(kSongTiCp936, -24, FW_BOLD));
  EXPECT_GT(Ink::Of(*songBold, kZhong).total(), Ink::Of(*song, kZhong).total());

  LOGFONTA lf = Font("DejaVu Sans", -24);
  lf.lfUnderline = 1;
  const auto underlined = ResolveFont(lf);
  const Ink under = Ink::Of(*underlined, "ooo");
  // The underline runs below the baseline across the whole measured width.
  EXPECT_GE(under.bottom(), underlined->Ascent());
  EXPECT_EQ(under.left(), 0);
  EXPECT_EQ(under.right(), Measure(*underlined, "ooo") - 1);
}

// How far the ink of the top rows lies right of the ink of the bottom rows.
double Lean(const Ink& ink) {
  const int mid = (ink.top() + ink.bottom()) / 2;
  double top = 0, bottom = 0;
  int nTop = 0, nBottom = 0;
  for (const Ink::Dot& d : ink.dots) {
    if (d.y < mid) {
      top += d.x;
      ++nTop;
    } else {
      bottom += d.x;
      ++nBottom;
    }
  }
  return top / nTop - bottom / nBottom;
}

TEST(TextFont, ItalicLeansRight) {
  // DejaVu has an oblique face; the Song face is slanted by the engine.
  for (const char* face : {"DejaVu Sans", kSongTiCp936}) {
    LOGFONTA lf = Font(face, -80);
    const double upright = Lean(Ink::Of(*ResolveFont(lf), "l"));
    lf.lfItalic = 1;
    const double italic = Lean(Ink::Of(*ResolveFont(lf), "l"));
    // An 80-pixel "l" rises about 60 pixels; a slant of a fifth moves its
    // upper half some 6 pixels right of its lower half.
    EXPECT_GT(italic - upright, 4.0) << face << ": upright " << upright << ", italic " << italic;
  }
}

TEST(TextFont, NonAntialiasedQualityDrawsSolidPixels) {
  LOGFONTA lf = Font("DejaVu Sans", -20);
  lf.lfQuality = 3;  // NONANTIALIASED_QUALITY
  const Ink mono = Ink::Of(*ResolveFont(lf), "Quality");
  ASSERT_FALSE(mono.empty());
  for (const Ink::Dot& d : mono.dots) EXPECT_EQ(d.coverage, 255);
  const Ink smooth = Ink::Of(*ResolveFont(Font("DejaVu Sans", -20)), "Quality");
  EXPECT_TRUE(std::any_of(smooth.dots.begin(), smooth.dots.end(),
                          [](const Ink::Dot& d) { return d.coverage < 255; }));
}

TEST(TextFont, WidthWidensTheCharacters) {
  LOGFONTA narrow = Font("DejaVu Sans", -20);
  narrow.lfWidth = 5;
  LOGFONTA wide = narrow;
  wide.lfWidth = 20;
  EXPECT_LT(Measure(*ResolveFont(narrow), "mmmm"), Measure(*ResolveFont(wide), "mmmm"));
  EXPECT_EQ(ResolveFont(narrow)->LineHeight(), ResolveFont(wide)->LineHeight());
}

TEST(TextFont, FontsAreCachedPerLogicalFont) {
  const auto a = ResolveFont(Font("DejaVu Sans", -18));
  EXPECT_EQ(a, ResolveFont(Font("DejaVu Sans", -18)));
  EXPECT_NE(a, ResolveFont(Font("DejaVu Sans", -19)));
  // Bytes after the face name's terminator are not part of the name.
  LOGFONTA junk = Font("DejaVu Sans", -18);
  std::memset(junk.lfFaceName + 12, 'x', LF_FACESIZE - 12);
  EXPECT_EQ(a, ResolveFont(junk));
}

TEST(TextFont, UnterminatedFaceNameIsReadToItsFieldEnd) {
  LOGFONTA lf = Font("", -18);
  std::memset(lf.lfFaceName, 'Q', LF_FACESIZE);
  const auto font = ResolveFont(lf);
  EXPECT_GT(Measure(*font, "abc"), 0);
}

}  // namespace
