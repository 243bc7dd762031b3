// Decoding of face names and text: UTF-8 where valid, else code page 936.
#include <quorl/platform/text_decode_p.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using quorl::detail::DecodeText;
using quorl::detail::DecodeToUtf8;
using quorl::detail::IsValidUtf8;

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

TEST(TextDecode, RecognisesWellFormedUtf8Only) {
  // The overlong rows all spell U+002F, which fits in one byte: C0 AF carries the bits 00000 and
  // 101111, giving 0x2F. ED A0 80 gives U+D800, the first surrogate, and F4 90 80 80 gives
  // 0x110000, one past the limit that F4 8F BF BF reaches. A hex escape takes in every hex digit
  // after it, so a literal is split where a letter such as "a" follows one.
  const Utf8Case cases[] = {
      {"empty", "", true},
      {"ascii", "Hello, world", true},
      {"two-byte", "\xC3\xA9", true},
      {"three-byte CJK", "\xE5\xAE\x8B\xE4\xBD\x93", true},
      {"four-byte", "\xF0\x9F\x98\x80", true},
      {"replacement character itself", "\xEF\xBF\xBD", true},
      {"largest code point", "\xF4\x8F\xBF\xBF", true},
      {"lone continuation", "\x80", false},
      {"overlong slash (C0)", "\xC0\xAF", false},
      {"overlong three-byte", "\xE0\x80\xAF", false},
      {"overlong four-byte", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"truncated at end", "ab\xE5\xAE", false},
      {"continuation missing mid-string",
       "\xE5"
       "a"
       "\x8B",
       false},
      {"code page 936 song ti", "\xCB\xCE\xCC\xE5", false},
  };
  for (const Utf8Case& c : cases)
    EXPECT_EQ(IsValidUtf8(c.bytes.data(), static_cast<int>(c.bytes.size())), c.valid) << c.name;
}

// chars holds one element per code point, whatever number of bytes encoded it.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string chars;
};

TEST(TextDecode, DecodesUtf8ElseCodePage936) {
  // CB opens a two-byte UTF-8 sequence, but CE is no continuation byte, so CB CE CC E5 is read as
  // code page 936 pairs: CB CE is U+5B8B and CC E5 is U+4F53. A bad byte costs one U+FFFD, and
  // decoding resumes at the next byte, so D6 D0 after FF still pairs up.
  const DecodeCase cases[] = {
      {"ascii", "Ab 1", U"Ab 1"},
      {"utf-8 song ti", "\xE5\xAE\x8B\xE4\xBD\x93", U"\u5B8B\u4F53"},
      {"cp936 song ti", "\xCB\xCE\xCC\xE5", U"\u5B8B\u4F53"},
      {"cp936 mixed with ascii",
       "A\xD6\xD0\xCE\xC4"
       "B",
       U"A\u4E2D\u6587B"},
      // 0x80 is the euro sign in code page 936; it also makes the bytes
      // invalid UTF-8.
      {"cp936 euro", "\x80", U"\u20AC"},
      {"undecodable byte replaced, rest kept", "A\xFF\xD6\xD0", U"A\uFFFD\u4E2D"},
      {"lead byte cut off at the end", "A\xD6", U"A\uFFFD"},
  };
  for (const DecodeCase& c : cases)
    EXPECT_EQ(DecodeText(c.bytes.data(), static_cast<int>(c.bytes.size())), c.chars) << c.name;
}

TEST(TextDecode, NullOrEmptyTextHasNoCharacters) {
  // A null pointer yields no characters even with a positive length, and a negative length counts
  // as empty.
  EXPECT_TRUE(DecodeText(nullptr, 5).empty());
  EXPECT_TRUE(DecodeText("abc", 0).empty());
  EXPECT_TRUE(DecodeText("abc", -1).empty());
}

TEST(TextDecode, FaceNamesBecomeUtf8) {
  // The lengths count bytes: the same two characters take 4 in code page 936 and 6 in UTF-8.
  EXPECT_EQ(DecodeToUtf8("\xCB\xCE\xCC\xE5", 4), "\xE5\xAE\x8B\xE4\xBD\x93");
  EXPECT_EQ(DecodeToUtf8("\xE5\xAE\x8B\xE4\xBD\x93", 6), "\xE5\xAE\x8B\xE4\xBD\x93");
  EXPECT_EQ(DecodeToUtf8("DejaVu Sans", 11), "DejaVu Sans");
  // Characters outside the basic plane survive the round trip.
  EXPECT_EQ(DecodeToUtf8("\xF0\x9F\x98\x80", 4), "\xF0\x9F\x98\x80");
}

}  // namespace
