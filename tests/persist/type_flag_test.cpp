// Type flags: four little-endian bytes before an object's record.
#include <quorl/persist/type_flag.h>
#include <quorl/platform/file.h>

#include <gtest/gtest.h>

namespace {

// Saves two flags one after the other to a memory file, compares the raw bytes, then rewinds and
// loads them back in the same order. A second test gives the loader too few bytes and both
// functions unusable handles; zero is their result for failure.
TEST(TypeFlag, WritesFourLittleEndianBytesAndReadsThemBack) {
  HANDLE h = quorl::CreateMemoryFile();
  EXPECT_NE(SaveTypeFlagToFile(h, 0x12345678u), 0);
  EXPECT_NE(SaveTypeFlagToFile(h, 0xFFFFFFFFu), 0);
  EXPECT_EQ(quorl::MemoryFileContents(h),
            (std::vector<BYTE>{0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  DWORD flag = 0;
  EXPECT_NE(LoadTypeFlagFromFile(h, flag), 0);
  EXPECT_EQ(flag, 0x12345678u);
  EXPECT_NE(LoadTypeFlagFromFile(h, flag), 0);
  EXPECT_EQ(flag, 0xFFFFFFFFu);
  CloseHandle(h);
}

TEST(TypeFlag, ShortReadAndBadHandleFail) {
  // Three bytes are one short of a flag.
  HANDLE h = quorl::CreateMemoryFile({1, 2, 3});
  DWORD flag = 0;
  EXPECT_EQ(LoadTypeFlagFromFile(h, flag), 0);
  CloseHandle(h);
  EXPECT_EQ(SaveTypeFlagToFile(nullptr, 1), 0);
  EXPECT_EQ(LoadTypeFlagFromFile(INVALID_HANDLE_VALUE, flag), 0);
}

}  // namespace
