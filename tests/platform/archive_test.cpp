// CArchive: the byte form of numbers and strings, and the failure paths of
// loading (end of file, damaged lengths, wrong mode, failed writes).
#include <quorl/platform/CArchive.h>
#include <quorl/platform/file.h>

#include <support/archive_io.h>
#include <support/byte_layout.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Stores values through a lambda, compares the bytes with a layout built by hand, and loads bytes
// back through a second lambda. ArchiveBytes hands back what was stored and LoadArchive the error
// the load ended with. The first error stays, and numbers read after it come out as zero. Some
// tests drive an archive directly over a file handle, where flushing and the order of closing
// matter.
TEST(CArchive, NumbersAreStoredLittleEndianInTheirWidths) {
  const std::vector<BYTE> stored = ArchiveBytes([](CArchive& ar) {
    // The type of each operand picks the width: 1, 1, 2, 2, 4, 4 and 4 bytes, then 4 for the float
    // and 8 for the double, 30 in all.
    ar << BYTE{0xA1} << char{-2} << WORD{0x1234} << short{-2} << int{-123456789} << LONG{0x01020304}
       << DWORD{0xDEADBEEF} << 1.5f << -2.25;
  });
  ByteLayout expected;
  expected.Bytes({0xA1, 0xFE, 0x34, 0x12, 0xFE, 0xFF})
      .I32(-123456789)
      .Bytes({0x04, 0x03, 0x02, 0x01, 0xEF, 0xBE, 0xAD, 0xDE})
      .Bytes({0x00, 0x00, 0xC0, 0x3F})                           // 1.5f
      .Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xC0});  // -2.25
  EXPECT_EQ(stored, expected.bytes());

  BYTE by = 0;
  char ch = 0;
  WORD w = 0;
  short s = 0;
  int n = 0;
  LONG l = 0;
  DWORD dw = 0;
  float f = 0;
  double d = 0;
  EXPECT_EQ(LoadArchive(stored,
                        [&](CArchive& ar) { ar >> by >> ch >> w >> s >> n >> l >> dw >> f >> d; }),
            CArchive::none);
  EXPECT_EQ(by, 0xA1);
  EXPECT_EQ(ch, -2);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(n, -123456789);
  EXPECT_EQ(l, 0x01020304);
  EXPECT_EQ(dw, 0xDEADBEEFu);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
}

// A length and the bytes expected ahead of the text. Up to 254 the length is one byte; from 255 to
// 0xFFFD it is 0xFF and a 16-bit word; from 0xFFFE on it is 0xFF, 0xFFFF and a 32-bit length. So
// 70000, which is 0x11170, ends in 70 11 01 00.
struct StringCase {
  int length;
  std::vector<BYTE> prefix;  // laid out from the length-prefix rules
};

class CArchiveString : public ::testing::TestWithParam<StringCase> {};

TEST_P(CArchiveString, RoundTripsWithItsLengthPrefix) {
  const StringCase& c = GetParam();
  std::string text(static_cast<std::size_t>(c.length), '\0');
  for (int i = 0; i < c.length; ++i)
    text[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
  const CString str(text);

  // The 7 behind the string shows that loading takes exactly the prefix and the text: one byte too
  // many or too few and the number comes out wrong.
  const std::vector<BYTE> stored = ArchiveBytes([&](CArchive& ar) { ar << str << 7; });
  ByteLayout expected;
  for (BYTE b : c.prefix) expected.U8(b);
  expected.Text(text).I32(7);
  ASSERT_EQ(stored.size(), expected.bytes().size());
  EXPECT_TRUE(stored == expected.bytes()) << "length " << c.length;

  CString back;
  int after = 0;
  EXPECT_EQ(LoadArchive(stored, [&](CArchive& ar) { ar >> back >> after; }), CArchive::none);
  EXPECT_TRUE(back == str) << "length " << c.length;
  EXPECT_EQ(after, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, CArchiveString,
    ::testing::Values(StringCase{0, {0x00}}, StringCase{10, {0x0A}}, StringCase{254, {0xFE}},
                      StringCase{255, {0xFF, 0xFF, 0x00}}, StringCase{300, {0xFF, 0x2C, 0x01}},
                      StringCase{0xFFFD, {0xFF, 0xFD, 0xFF}},
                      // 0xFFFE in the word would announce a wide string.
                      StringCase{0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                      StringCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST(CArchive, EveryTruncationOfAnArchiveIsReportedAsEndOfFile) {
  const std::string longText(300, 'x');
  // The whole is 326 bytes: 4 for the number, 1 + 10 for the short string, 3 + 300 for the long
  // one and 8 for the double.
  const std::vector<BYTE> full = ArchiveBytes(
      [&](CArchive& ar) { ar << 42 << CString("ten bytes!") << CString(longText) << 3.5; });
  // Cut 0 is an empty file, and the longest cut still lacks one byte. The double is stored last,
  // so it is incomplete at each cut.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    const std::vector<BYTE> head(full.begin(), full.begin() + static_cast<long>(cut));
    int n = -1;
    // The strings and the double start with values a failed read must replace, so a target left
    // untouched shows.
    CString a("old"), b("old");
    double d = -1;
    const CArchive::Error error = LoadArchive(head, [&](CArchive& ar) { ar >> n >> a >> b >> d; });
    EXPECT_EQ(error, CArchive::endOfFile) << "cut at " << cut;
    EXPECT_EQ(d, 0.0) << "cut at " << cut;  // a failed read yields zero
    // From cut 318 on the long string is complete and only the double is short; below that b must
    // be empty.
    EXPECT_TRUE(b.IsEmpty() || b == longText.c_str()) << "cut at " << cut << ": never a part";
  }
}

TEST(CArchive, RawReadReturnsWhatIsThereWithoutFailing) {
  const std::vector<BYTE> bytes = {1, 2, 3};
  BYTE buf[8] = {};
  UINT got = 0;
  // Asking for 8 bytes where 3 are left gives a count of 3 and no error, so a caller of Read has
  // to check the count itself.
  EXPECT_EQ(LoadArchive(bytes, [&](CArchive& ar) { got = ar.Read(buf, sizeof buf); }),
            CArchive::none);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(buf[2], 3);
}

TEST(CArchive, StringLengthBeyondTheFileIsRefusedBeforeReading) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    CArchive::Error error;
  };
  // A 32-bit length larger than the rest of the file is badData, as is the 64-bit escape, while
  // the 16-bit length 0x1000 over three bytes is endOfFile. In the last case the wide marker 0xFF
  // 0xFFFE is followed by a length in the same staged form: 0xFF, 0xFFFF, then 0x40000000 units.
  const Case cases[] = {
      {"32-bit length of 2 GB",
       ByteLayout().Bytes({0xFF, 0xFF, 0xFF}).U32(0x7FFFFFFF).Text("abc").bytes(),
       CArchive::badData},
      {"32-bit length of 100000",
       ByteLayout().Bytes({0xFF, 0xFF, 0xFF}).U32(100000).Text("abc").bytes(), CArchive::badData},
      {"64-bit escape",
       ByteLayout().Bytes({0xFF, 0xFF, 0xFF}).U32(0xFFFFFFFF).U32(5).Text("abcde").bytes(),
       CArchive::badData},
      {"16-bit length past the end", ByteLayout().Bytes({0xFF, 0x00, 0x10}).Text("abc").bytes(),
       CArchive::endOfFile},
      {"wide length past the end",
       ByteLayout().Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).U32(0x40000000).bytes(),
       CArchive::badData},
  };
  for (const Case& c : cases) {
    CString str("old");
    int after = -1;
    EXPECT_EQ(LoadArchive(c.bytes, [&](CArchive& ar) { ar >> str >> after; }), c.error) << c.name;
    EXPECT_TRUE(str.IsEmpty()) << c.name;
    EXPECT_EQ(after, 0) << c.name << ": reads after a failure yield zero";
  }
}

TEST(CArchive, WideStringsLoadAsUtf8) {
  // 0xFF 0xFFFE announces UTF-16LE units, here "A", U+5BF8 and U+1F600.
  const std::vector<BYTE> bytes = ByteLayout()
                                      .Bytes({0xFF, 0xFE, 0xFF, 0x04})
                                      .U16(0x0041)
                                      .U16(0x5BF8)
                                      .U16(0xD83D)
                                      .U16(0xDE00)
                                      .I32(9)
                                      .bytes();
  CString str;
  int after = 0;
  EXPECT_EQ(LoadArchive(bytes, [&](CArchive& ar) { ar >> str >> after; }), CArchive::none);
  // Four units make three characters, since U+1F600 takes the pair 0xD83D 0xDE00. In UTF-8 they
  // come to 1 + 3 + 4 = 8 bytes.
  EXPECT_EQ(str.str(), "A\xE5\xAF\xB8\xF0\x9F\x98\x80");
  EXPECT_EQ(after, 9);

  // A high surrogate without its partner stands for no character. The load fails, and str, still
  // holding the text from above, must end up empty.
  const std::vector<BYTE> loneSurrogate =
      ByteLayout().Bytes({0xFF, 0xFE, 0xFF, 0x01}).U16(0xD83D).bytes();
  EXPECT_EQ(LoadArchive(loneSurrogate, [&](CArchive& ar) { ar >> str; }), CArchive::badData);
  EXPECT_TRUE(str.IsEmpty());
}

TEST(CArchive, OperationsAgainstTheModeAreRefused) {
  CArchive::Error error;
  const std::vector<BYTE> stored = ArchiveBytes(
      [](CArchive& ar) {
        int n = 5;
        // Reading from a storing archive sets the target to zero, just as a failed load does.
        ar >> n;
        EXPECT_EQ(n, 0);
        ar << 1;  // refused too: the first failure stays
      },
      &error);
  EXPECT_EQ(error, CArchive::wrongMode);
  EXPECT_TRUE(stored.empty());

  EXPECT_EQ(LoadArchive({1, 2, 3, 4}, [](CArchive& ar) { ar << 1; }), CArchive::wrongMode);

  int n = -1;
  EXPECT_EQ(LoadArchive({1, 0, 0, 0},
                        [&](CArchive& ar) {
                          // The four bytes would give 1, but a closed archive takes no more reads,
                          // so n becomes 0.
                          ar.Close();
                          ar >> n;
                        }),
            CArchive::wrongMode);
  EXPECT_EQ(n, 0);

  HANDLE file = quorl::CreateMemoryFile();
  // The mode is checked as the archive is made: the error is there before anything is transferred.
  CArchive bad(file, 7);
  EXPECT_EQ(bad.GetError(), CArchive::wrongMode);
  bad.Close();
  CloseHandle(file);
}

// A device whose writes fail, as a full disk does.
class FullDisk final : public quorl::FileDevice {
 public:
  long long Read(void*, std::size_t) override { return 0; }
  // A negative result is a failed write, unlike a short count. The other calls succeed, so the
  // fault the archive reports can only come from here.
  long long Write(const void*, std::size_t) override { return -1; }
  long long Seek(long long offset, DWORD) override { return offset; }
  long long Size() override { return 0; }
  bool Sync() override { return true; }
};

TEST(CArchive, FlushReportsAWriteTheFileLost) {
  HANDLE file = quorl::CreateDeviceFile(std::make_unique<FullDisk>());
  {
    // The inner block ends the archive's life before its handle is closed.
    CArchive ar(file, CArchive::store);
    ar << 1 << 2.0;
    EXPECT_FALSE(ar.Failed());  // still in the handle's buffer
    // The 12 bytes go on to the device only now, so this is the first moment the archive can learn
    // that they are lost.
    ar.Flush();
    EXPECT_EQ(ar.GetError(), CArchive::writeFault);
  }
  CloseHandle(file);
}

TEST(CArchive, FlushMakesStoredBytesVisibleThroughTheFile) {
  HANDLE file = quorl::CreateMemoryFile();
  CArchive ar(file, CArchive::store);
  ar << DWORD{0x11223344};
  // The size is asked for while the archive is still open, so it is the flush and not the close
  // that brings the 4 bytes out.
  ar.Flush();
  EXPECT_EQ(GetFileSize(file, nullptr), 4u);
  ar.Close();
  CloseHandle(file);
}

TEST(CArchive, HandleClosedBeforeTheArchiveKeepsEveryByte) {
  const std::string path = ::testing::TempDir() + "archive_close_order.bin";
  {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CArchive ar(file, CArchive::store);
    ar << CString("hem") << 2.5;
    // An archive that held bytes back until its own destructor would lose them here, because the
    // handle is gone by then.
    EXPECT_TRUE(CloseHandle(file));
  }  // the archive goes after its handle
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CString s;
  double d = 0;
  {
    CArchive ar(file, CArchive::load);
    ar >> s >> d;
    EXPECT_FALSE(ar.Failed());
  }
  CloseHandle(file);
  std::remove(path.c_str());
  EXPECT_EQ(s, "hem");
  EXPECT_EQ(d, 2.5);
}

TEST(CArchive, CanHoldComparesWithWhatIsLeftAfterThePosition) {
  const std::vector<BYTE> bytes(10, 0);
  EXPECT_EQ(LoadArchive(bytes,
                        [](CArchive& ar) {
                          int n;
                          // Reading n takes four of the ten bytes and leaves six.
                          ar >> n;
                          EXPECT_TRUE(ar.CanHold(6));
                          // Asking for more than is left is not a mere query: the refusal also
                          // sets badData on the archive, which is the error LoadArchive hands
                          // back.
                          EXPECT_FALSE(ar.CanHold(7));
                        }),
            CArchive::badData);
}

}  // namespace
