// The platform's file handles, movable memory and archives when memory
// runs out: each call reports the failure as its Win32 or class-library
// counterpart would, and no exception leaves it.
#include "allocation_faults.h"

#include <quorl/platform/CArchive.h>
#include <quorl/platform/file.h>
#include <quorl/platform/memory.h>

#include <support/archive_io.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quorl::test::Refusal;
using quorl::test::RefuseAllocation;
using quorl::test::StopRefusing;

// Runs call with every allocation refused; true when no exception left it.
bool WithoutMemory(const std::function<void()>& call) {
  RefuseAllocation(1, Refusal::kFromThenOn);
  bool contained = true;
  try {
    call();
  } catch (...) {
    contained = false;
  }
  StopRefusing();
  return contained;
}

TEST(PlatformWithoutMemory, AWriteTheHandleCannotBufferFailsAndTheCloseSaysSo) {
  HANDLE h = quorl::CreateMemoryFile();
  BOOL written = TRUE;
  DWORD error = 0;
  ASSERT_TRUE(WithoutMemory([&] {
    written = WriteFile(h, "abc", 3, nullptr, nullptr);
    error = GetLastError();
  }));
  EXPECT_FALSE(written);
  EXPECT_EQ(error, ERROR_NOT_ENOUGH_MEMORY);
  // The handle stays usable, and its close reports the lost write.
  EXPECT_FALSE(WriteFile(h, "d", 1, nullptr, nullptr));
  EXPECT_FALSE(CloseHandle(h));
}

TEST(PlatformWithoutMemory, AReadTheHandleCannotBufferFails) {
  HANDLE h = quorl::CreateMemoryFile({1, 2, 3, 4});
  BYTE out[4] = {};
  DWORD got = 99;
  BOOL read = TRUE;
  DWORD error = 0;
  ASSERT_TRUE(WithoutMemory([&] {
    read = ReadFile(h, out, 4, &got, nullptr);
    error = GetLastError();
  }));
  EXPECT_FALSE(read);
  EXPECT_EQ(error, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(got, 0u);
  // With memory back the same bytes read.
  ASSERT_TRUE(ReadFile(h, out, 4, &got, nullptr));
  EXPECT_EQ(std::vector<BYTE>(out, out + 4), (std::vector<BYTE>{1, 2, 3, 4}));
  CloseHandle(h);
}

TEST(PlatformWithoutMemory, AMemoryFileThatCannotGrowIsAFullDisk) {
  HANDLE h = quorl::CreateMemoryFile();
  ASSERT_TRUE(WriteFile(h, "abc", 3, nullptr, nullptr));  // buffered: memory for the buffer now
  BOOL flushed = TRUE;
  ASSERT_TRUE(WithoutMemory([&] { flushed = FlushFileBuffers(h); }));
  EXPECT_FALSE(flushed);
  EXPECT_FALSE(CloseHandle(h));
}

TEST(PlatformWithoutMemory, MovableMemoryComesBackNull) {
  HGLOBAL block = GlobalAlloc(GHND, 8);
  ASSERT_NE(block, nullptr);
  HGLOBAL made = reinterpret_cast<HGLOBAL>(1), grown = reinterpret_cast<HGLOBAL>(1);
  ASSERT_TRUE(WithoutMemory([&] {
    made = GlobalAlloc(GHND, 16);
    grown = GlobalReAlloc(block, 64, GMEM_MOVEABLE);
  }));
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(grown, nullptr);
  EXPECT_EQ(GlobalSize(block), 8u);  // the block is as it was
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(PlatformWithoutMemory, AStringTheArchiveCannotHoldFailsTheArchive) {
  const std::string text(300, 'x');  // beyond any short-string buffer
  const std::vector<BYTE> bytes =
      ArchiveBytes([&](CArchive& ar) { ar << 7 << CString(text.c_str()); });
  HANDLE h = quorl::CreateMemoryFile(bytes);
  CArchive ar(h, CArchive::load);
  int n = 0;
  ar >> n;  // with memory: the handle now holds the whole file in its buffer
  ASSERT_EQ(n, 7);
  CString read("kept?");
  ASSERT_TRUE(WithoutMemory([&] { ar >> read; }));
  EXPECT_EQ(ar.GetError(), CArchive::outOfMemory);
  EXPECT_TRUE(read.IsEmpty());
  CloseHandle(h);
}

}  // namespace
