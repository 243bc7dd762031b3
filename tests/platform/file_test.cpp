// File handles: buffering, Win32 results, seeking, failed and short writes.
#include <quorl/platform/file.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A device that accepts a fixed number of bytes, then writes short.
class LimitedDevice : public quorl::FileDevice {
 public:
  // The capacity counts bytes over the device's whole life. The sync counter belongs to the test
  // and is kept by pointer, so it must outlive the device.
  LimitedDevice(std::size_t capacity, int* syncs) : m_capacity(capacity), m_syncs(syncs) {}
  long long Read(void*, std::size_t) override { return 0; }
  long long Write(const void*, std::size_t n) override {
    ++writes;
    // Takes what still fits: of 200000 bytes offered to an empty device of 100, it accepts 100.
    // m_used never passes m_capacity, so the unsigned subtraction cannot wrap.
    const std::size_t take = std::min(n, m_capacity - m_used);
    m_used += take;
    return static_cast<long long>(take);
  }
  // No position is kept: the offset is merely echoed, and Write adds to the total wherever the
  // caller has moved.
  long long Seek(long long offset, DWORD) override { return offset; }
  long long Size() override { return static_cast<long long>(m_used); }
  bool Sync() override {
    ++*m_syncs;
    return true;
  }
  int writes = 0;

 private:
  std::size_t m_capacity;
  std::size_t m_used = 0;
  int* m_syncs;
};

std::string temp_path(const char* name) {
  // The process id keeps test runs going on at the same time from sharing a file.
  return ::testing::TempDir() + "quorl_file_test_" + std::to_string(::getpid()) + "_" + name;
}

BOOL write_all(HANDLE h, const void* data, DWORD n) {
  DWORD written = 0;
  const BOOL ok = WriteFile(h, data, n, &written, nullptr);
  // The count must be all on success and zero on failure; a partial count fits neither.
  EXPECT_EQ(ok ? n : 0u, written);
  return ok;
}

TEST(MemoryFile, RoundTripAndReadPastEnd) {
  HANDLE h = quorl::CreateMemoryFile();
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const char text[] = "layer";
  ASSERT_TRUE(write_all(h, text, 5));
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
  char buf[16] = {};
  DWORD got = 99;
  // A read past the end succeeds with the bytes there are, as in Win32.
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(got, 5u);
  EXPECT_STREQ(buf, "layer");
  // At the end of the file a read still succeeds, so only the zero count tells a caller to stop.
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(MemoryFile, SeekMovesReadAndWritePosition) {
  HANDLE h = quorl::CreateMemoryFile({'a', 'b', 'c', 'd', 'e', 'f'});
  char c = 0;
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(h, &c, 1, &got, nullptr));
  EXPECT_EQ(c, 'a');
  // Relative seeks count from the logical position, not the read-ahead.
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 3u);
  ASSERT_TRUE(ReadFile(h, &c, 1, &got, nullptr));
  EXPECT_EQ(c, 'd');
  // One back from the end of six bytes is index 5, so Z replaces the f, and the next write lands
  // at 6.
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_END), 5u);
  ASSERT_TRUE(write_all(h, "Z", 1));
  ASSERT_TRUE(write_all(h, "!", 1));  // writing at the end grows the file
  EXPECT_EQ(SetFilePointer(h, 1, nullptr, FILE_BEGIN), 1u);
  ASSERT_TRUE(write_all(h, "B", 1));
  const std::vector<BYTE> bytes = quorl::MemoryFileContents(h);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "aBcdeZ!");
  EXPECT_EQ(GetFileSize(h, nullptr), 7u);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(MemoryFile, NegativeSeekFailsAndKeepsPosition) {
  HANDLE h = quorl::CreateMemoryFile({1, 2, 3});
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
  // 2 - 5 would be -3. The next read must still find the byte at index 2.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  BYTE b = 0;
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(h, &b, 1, &got, nullptr));
  EXPECT_EQ(b, 3);
  CloseHandle(h);
}

TEST(MemoryFile, SeekWithHighPartAndBeyondEnd) {
  HANDLE h = quorl::CreateMemoryFile();
  LONG high = 0;
  // The position is split in two: high passes the upper 32 bits in and receives those of the new
  // position.
  EXPECT_EQ(SetFilePointer(h, 4, &high, FILE_BEGIN), 4u);
  EXPECT_EQ(high, 0);
  ASSERT_TRUE(write_all(h, "x", 1));  // the gap before it reads as zeros
  const std::vector<BYTE> bytes = quorl::MemoryFileContents(h);
  EXPECT_EQ(bytes, (std::vector<BYTE>{0, 0, 0, 0, 'x'}));
  CloseHandle(h);
}

TEST(FileHandle, ManySmallWritesReachTheDeviceInFewCalls) {
  int syncs = 0;
  auto device = std::make_unique<LimitedDevice>(1u << 30, &syncs);
  // The handle takes over the device, so this pointer may be used only until CloseHandle.
  LimitedDevice* raw = device.get();
  HANDLE h = quorl::CreateDeviceFile(std::move(device));
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(write_all(h, &i, sizeof i));
  // Counted before the flush, when some of the 40000 bytes may still be buffered; the size is
  // therefore compared only after it.
  EXPECT_LT(raw->writes, 5);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_EQ(raw->Size(), 40000);
  EXPECT_EQ(syncs, 1);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(FileHandle, ShortWriteFailsAndStaysReportedUntilClose) {
  int syncs = 0;
  HANDLE h = quorl::CreateDeviceFile(std::make_unique<LimitedDevice>(100, &syncs));
  std::vector<char> big(200000, 'x');
  // Larger than the buffer: goes to the device at once and comes back short.
  DWORD written = 1;
  EXPECT_FALSE(WriteFile(h, big.data(), static_cast<DWORD>(big.size()), &written, nullptr));
  // The device took 100 bytes, yet the count is zero: a write that falls short is reported as
  // nothing written.
  EXPECT_EQ(written, 0u);
  // One byte would fit in the buffer, but the earlier failure sticks to the handle, and closing
  // reports it again.
  EXPECT_FALSE(WriteFile(h, "a", 1, &written, nullptr));
  EXPECT_FALSE(CloseHandle(h));
}

TEST(FileHandle, LostBufferedWriteMakesCloseFail) {
  int syncs = 0;
  HANDLE h = quorl::CreateDeviceFile(std::make_unique<LimitedDevice>(10, &syncs));
  // Small writes are buffered and succeed; the device refuses them at close.
  EXPECT_TRUE(write_all(h, "0123456789abcdef", 16));
  // Sixteen bytes meet a capacity of ten. WriteFile has already reported success, so the result of
  // CloseHandle is the only sign of the loss, and savers must check it.
  EXPECT_FALSE(CloseHandle(h));
}

TEST(FileHandle, InvalidHandlesAreRefused) {
  DWORD n = 7;
  char c;
  EXPECT_FALSE(ReadFile(nullptr, &c, 1, &n, nullptr));
  // The count is set to zero even when the handle is refused, so the 7 does not remain.
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(SetFilePointer(nullptr, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
}

TEST(DiskFile, CreateWriteReopenRead) {
  const std::string path = temp_path("roundtrip");
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The 200000 bytes are more than the handle's buffer holds, so writing and reading in fours must
  // cross its edge without losing a byte.
  std::vector<int> values(50000);
  for (int i = 0; i < 50000; ++i) values[i] = i * 7;
  for (int v : values) ASSERT_TRUE(write_all(h, &v, sizeof v));
  ASSERT_TRUE(CloseHandle(h));

  h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(h, nullptr), values.size() * sizeof(int));
  for (int expected : values) {
    // The file holds only multiples of 7 from zero up, so -1 cannot pass for a value read.
    int v = -1;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(h, &v, sizeof v, &got, nullptr));
    ASSERT_EQ(got, sizeof v);
    ASSERT_EQ(v, expected);
  }
  EXPECT_TRUE(CloseHandle(h));
  std::remove(path.c_str());
}

TEST(DiskFile, OpenFailuresReportWin32Errors) {
  const std::string missing = temp_path("missing");
  EXPECT_EQ(CreateFileA(missing.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  const std::string path = temp_path("exists");
  // CREATE_NEW makes the file only if there is none: the first call succeeds, the second must
  // fail.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  std::remove(path.c_str());

  // POSIX lets a directory be opened for reading, so refusing one takes a check beyond the open
  // itself.
  EXPECT_EQ(CreateFileA(::testing::TempDir().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);
}

TEST(DiskFile, FullDiskMakesTheSaveFail) {
  // /dev/full accepts the open and refuses every byte with ENOSPC.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  HANDLE h = CreateFileA("/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(write_all(h, "abc", 3));  // buffered
  // The three bytes leave the buffer only at close, which is where the refusal comes to light.
  EXPECT_FALSE(CloseHandle(h));
}

}  // namespace
