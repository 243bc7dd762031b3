// CString: byte semantics and the members the model uses.
#include <quorl/platform/CString.h>

#include <gtest/gtest.h>

namespace {

TEST(CString, CountsBytesNotCharacters) {
  const CString song("\xCB\xCE\xCC\xE5");  // a face name in code page 936
  EXPECT_EQ(song.GetLength(), 4);
  // The character takes three bytes in UTF-8, so one character counts as three.
  const CString utf8("寸");
  EXPECT_EQ(utf8.GetLength(), 3);
  // The explicit length carries the text past its embedded zero; a count up to the first zero
  // would give 1.
  const CString withZero("a\0b", 3);
  EXPECT_EQ(withZero.GetLength(), 3);
  EXPECT_EQ(withZero.str()[2], 'b');
}

TEST(CString, ComparesAndConcatenates) {
  CString s("Waist");
  EXPECT_TRUE(s == "Waist");
  EXPECT_TRUE(s != CString("waist"));
  EXPECT_EQ(s.CompareNoCase("WAIST"), 0);
  // The first letters match, so 'a' (0x61) against 'b' (0x62) decides, although the left text is
  // the longer one.
  EXPECT_LT(s.Compare("Wb"), 0);
  s += " ";
  s += CString("girth");
  EXPECT_EQ(s, "Waist girth");
  EXPECT_EQ("[" + s + "]", "[Waist girth]");
  const CString nullText(static_cast<const char*>(nullptr));
  EXPECT_TRUE(nullText.IsEmpty());
}

struct SubstringCase {
  const char* name;
  // A lambda without captures converts to this plain function pointer, so each row carries its own
  // call.
  CString (*take)(const CString&);
  const char* expected;
};

// The text has 11 characters. Mid(9, 10) therefore finds only two left and gives "el", and a start
// of 20 or a count of -1 gives an empty string rather than an error.
TEST(CString, SubstringsClampToTheString) {
  const CString s("front panel");
  const SubstringCase cases[] = {
      {"Left(5)", [](const CString& t) { return t.Left(5); }, "front"},
      {"Left(99)", [](const CString& t) { return t.Left(99); }, "front panel"},
      {"Left(-1)", [](const CString& t) { return t.Left(-1); }, ""},
      {"Right(5)", [](const CString& t) { return t.Right(5); }, "panel"},
      {"Right(99)", [](const CString& t) { return t.Right(99); }, "front panel"},
      {"Mid(6)", [](const CString& t) { return t.Mid(6); }, "panel"},
      {"Mid(6,2)", [](const CString& t) { return t.Mid(6, 2); }, "pa"},
      {"Mid(20,2)", [](const CString& t) { return t.Mid(20, 2); }, ""},
      {"Mid(9,10)", [](const CString& t) { return t.Mid(9, 10); }, "el"},
  };
  for (const SubstringCase& c : cases) EXPECT_EQ(c.take(s), c.expected) << c.name;
}

TEST(CString, FindAndReverseFind) {
  const CString s("3/16");
  EXPECT_EQ(s.Find('/'), 1);
  // The search starts at index 2, past the only slash at index 1.
  EXPECT_EQ(s.Find('/', 2), -1);
  EXPECT_EQ(s.Find("16"), 2);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.Find('3', 10), -1);
  EXPECT_EQ(CString("a.b.c").ReverseFind('.'), 3);
}

TEST(CString, FormatTrimAndCase) {
  CString s;
  s.Format("%d %s %.2f", 42, "cm", 1.5);
  EXPECT_EQ(s, "42 cm 1.50");
  CString long_text;
  // The zero-padded width gives 500 digits, which shows that long results are not cut short.
  long_text.Format("%0500d", 7);
  EXPECT_EQ(long_text.GetLength(), 500);
  CString padded("  hip \t\n");
  padded.Trim();
  EXPECT_EQ(padded, "hip");
  padded.MakeUpper();
  EXPECT_EQ(padded, "HIP");
}

TEST(CString, BufferRoundTrip) {
  CString s;
  char* p = s.GetBuffer(16);
  // The size 17 is the 16 characters asked for plus the terminating zero.
  std::snprintf(p, 17, "%s", "sleeve");
  // With no argument the length is taken from the terminating zero.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "sleeve");
  EXPECT_EQ(s.GetLength(), 6);
  // Asking for 0 characters keeps the present text, which the explicit length then cuts to three.
  s.GetBuffer(0);
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, "sle");
}

}  // namespace
