// Movable global memory: allocation, zero fill, resizing, locks, failures.
#include <quorl/platform/memory.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Takes movable blocks through their life: allocate, lock for a pointer, unlock, resize, free. The
// handle stays the same across a resize while the bytes may move, so the tests lock again instead
// of keeping an old pointer.
TEST(GlobalMemory, ZeroInitAndSize) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 64u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
  // False here means that the last lock is gone, not that the call failed.
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsContentsAndZeroesGrowth) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);
  // Zero fill applies to the four added bytes only; the old contents stay.
  ASSERT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 8u);
  const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abcd\0\0\0\0", 8), 0);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 2, GMEM_MOVEABLE), h);
  EXPECT_EQ(std::memcmp(GlobalLock(h), "ab", 2), 0);
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST(GlobalMemory, LockCountsNest) {
  HGLOBAL h = GlobalAlloc(GHND, 1);
  void* a = GlobalLock(h);
  EXPECT_EQ(GlobalLock(h), a);
  EXPECT_TRUE(GlobalUnlock(h));   // still locked once
  EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
  EXPECT_FALSE(GlobalUnlock(h));  // not locked: refused
  GlobalFree(h);
}

TEST(GlobalMemory, RefusedRequestsReturnNullAndLeaveTheBlock) {
  // One byte over the limit is enough to be refused.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBytes + 1), nullptr);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
  std::memset(GlobalLock(h), 7, 16);
  GlobalUnlock(h);
  // After a refused resize the old block is still the caller's, to use and to free.
  EXPECT_EQ(GlobalReAlloc(h, kGlobalMaxBytes + 1, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GlobalSize(h), 16u);
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(h))[15], 7);
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST(GlobalMemory, NullAndEmptyHandles) {
  EXPECT_EQ(GlobalSize(nullptr), 0u);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
  EXPECT_EQ(GlobalReAlloc(nullptr, 4, GMEM_MOVEABLE), nullptr);
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalLock(empty), nullptr);  // an empty movable block has no bytes
  // An empty block has a real handle, so it can grow later and must be freed.
  ASSERT_EQ(GlobalReAlloc(empty, 3, GMEM_MOVEABLE | GMEM_ZEROINIT), empty);
  EXPECT_NE(GlobalLock(empty), nullptr);
  GlobalUnlock(empty);
  EXPECT_EQ(GlobalFree(empty), nullptr);
}

}  // namespace
