// LDye as a value: the defaults, and copies that own blocks of their own.
#include <quorl/fill/LDye.h>
#include <quorl/platform/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Copies the bytes into a new movable block and returns its handle. The caller owns the block
// until it stores the handle in a dye, which then frees it. Every list passed here holds at least
// one byte.
HGLOBAL block_of(const std::vector<BYTE>& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

// Win32 lets GlobalSize report more than was asked for, so the tests compare two results of this
// function rather than a result with a literal list.
std::vector<BYTE> bytes_of(HGLOBAL h) {
  const SIZE_T n = GlobalSize(h);
  std::vector<BYTE> bytes(n);
  // A null handle has size 0 and gives an empty vector, so a copy that lost its block fails the
  // comparison instead of reading through null.
  if (n) std::memcpy(bytes.data(), GlobalLock(h), n);
  GlobalUnlock(h);
  return bytes;
}

// A pattern dye whose every member differs from the defaults.
void make_distinct_pattern(LDye& d) {
  // m_nList is not set here and stays at -1, as these tests compile no display list.
  d.m_bPattern = 1;
  d.m_strText1 = "first";
  d.m_crColor = RGB(1, 2, 3);
  d.m_dZoomX = 2.5;
  d.m_dZoomY = 3.5;
  d.m_dExtra = 0.25;
  d.m_nFillMode = kDyeFillKeyed;
  d.m_crKey = RGB(9, 8, 7);
  d.m_byTolerance = 33;
  d.m_dTransparency = 0.75;
  d.m_strText2 = "second";
  d.m_bTileX = 0;
  d.m_bTileY = 0;
  d.m_szPattern = CSize(2, 1);
  // One row of two 24-bit pixels takes 6 bytes; rows are padded to a multiple of 4, which adds the
  // two zeros and makes 8.
  d.m_hBits = block_of({10, 20, 30, 40, 50, 60, 0, 0});
  d.m_szLegacy = CSize(4, 5);
  d.m_hWork1 = block_of({1});
  // The two work blocks differ in length and content, so a copy that swapped them would show.
  d.m_hWork2 = block_of({2, 2});
  d.m_szTexture = CSize(2, 1);
  // Four bytes for each of the 2 x 1 texture pixels.
  d.m_hTexture = block_of({1, 2, 3, 4, 5, 6, 7, 8});
  d.m_nUserData = 77;
  d.m_ptOffset = CPoint(3, 4);
  d.m_ptOrigin = CPoint(5, 6);
}

TEST(LDyeValue, DefaultsArePlainPurpleOpaqueTiled) {
  LDye d;
  EXPECT_EQ(d.m_bPattern, 0);
  EXPECT_TRUE(d.m_strText1.IsEmpty());
  // A COLORREF holds red in its lowest byte: red 0x77, green 0x0C, blue 0x69.
  EXPECT_EQ(d.m_crColor, 0x690C77u);
  EXPECT_EQ(d.m_dZoomX, 1.0);
  EXPECT_EQ(d.m_dZoomY, 1.0);
  EXPECT_EQ(d.m_dExtra, 0.0);
  EXPECT_EQ(d.m_nFillMode, 1);
  EXPECT_EQ(d.m_crKey, 0xFFFFFFu);
  EXPECT_EQ(d.m_byTolerance, 10);
  // Zero is fully opaque; the value grows towards invisible at 1.
  EXPECT_EQ(d.m_dTransparency, 0.0);
  EXPECT_TRUE(d.m_strText2.IsEmpty());
  EXPECT_EQ(d.m_bTileX, 1);
  EXPECT_EQ(d.m_bTileY, 1);
  EXPECT_EQ(d.m_szPattern, CSize(0, 0));
  EXPECT_EQ(d.m_hBits, nullptr);
  EXPECT_EQ(d.m_szLegacy, CSize(0, 0));
  EXPECT_EQ(d.m_hWork1, nullptr);
  EXPECT_EQ(d.m_hWork2, nullptr);
  EXPECT_EQ(d.m_szTexture, CSize(0, 0));
  EXPECT_EQ(d.m_hTexture, nullptr);
  EXPECT_EQ(d.m_nUserData, 0);
  EXPECT_EQ(d.m_ptOffset, CPoint(0, 0));
  EXPECT_EQ(d.m_ptOrigin, CPoint(0, 0));
  EXPECT_EQ(d.m_nList, -1);
}

TEST(LDyeValue, CopyKeepsTheAppearanceAndDropsHostValuesAndPlacement) {
  LDye d;
  make_distinct_pattern(d);
  const LDye c(d);
  EXPECT_EQ(c.m_bPattern, 1);
  EXPECT_EQ(c.m_crColor, RGB(1, 2, 3));
  EXPECT_EQ(c.m_dZoomX, 2.5);
  EXPECT_EQ(c.m_dZoomY, 3.5);
  EXPECT_EQ(c.m_dExtra, 0.25);
  EXPECT_EQ(c.m_nFillMode, kDyeFillKeyed);
  EXPECT_EQ(c.m_crKey, RGB(9, 8, 7));
  EXPECT_EQ(c.m_byTolerance, 33);
  EXPECT_EQ(c.m_dTransparency, 0.75);
  EXPECT_EQ(c.m_bTileX, 0);
  EXPECT_EQ(c.m_bTileY, 0);
  EXPECT_EQ(c.m_szPattern, CSize(2, 1));
  EXPECT_EQ(c.m_szTexture, CSize(2, 1));
  // What the copy constructor does not carry over.
  EXPECT_TRUE(c.m_strText1.IsEmpty());
  EXPECT_TRUE(c.m_strText2.IsEmpty());
  EXPECT_EQ(c.m_nUserData, 0);
  EXPECT_EQ(c.m_ptOffset, CPoint(0, 0));
  EXPECT_EQ(c.m_ptOrigin, CPoint(0, 0));
  EXPECT_EQ(c.m_szLegacy, CSize(0, 0));
}

TEST(LDyeValue, AssignmentAlsoCopiesTheHostTextsAndUserData) {
  LDye d;
  make_distinct_pattern(d);
  LDye a;
  // The target is fresh, so the zero offset and legacy size below show that the source's values do
  // not arrive, not that assignment resets old ones.
  a = d;
  EXPECT_EQ(a.m_strText1, "first");
  EXPECT_EQ(a.m_strText2, "second");
  EXPECT_EQ(a.m_nUserData, 77);
  EXPECT_EQ(a.m_ptOffset, CPoint(0, 0));
  EXPECT_EQ(a.m_szLegacy, CSize(0, 0));
  EXPECT_EQ(a.m_dTransparency, 0.75);
}

// Each copy owns blocks of its own with the source's bytes, so either dye
// can be changed or destroyed without touching the other.
TEST(LDyeValue, CopiesOwnTheirBlocks) {
  auto source = std::make_unique<LDye>();
  make_distinct_pattern(*source);
  // The bytes are saved now because the source is gone by the time the copies are checked.
  const std::vector<BYTE> bits = bytes_of(source->m_hBits);
  const std::vector<BYTE> work1 = bytes_of(source->m_hWork1);
  const std::vector<BYTE> work2 = bytes_of(source->m_hWork2);
  const std::vector<BYTE> texture = bytes_of(source->m_hTexture);

  LDye copied(*source);
  LDye assigned;
  assigned.m_bPattern = 1;
  assigned.m_hBits = block_of({99});  // replaced, and freed, by the assignment
  assigned = *source;
  // Destroying the source first means a copy that merely shared its handles would be left with
  // freed blocks.
  source.reset();

  for (const LDye* d : {&copied, &assigned}) {
    ASSERT_NE(d->m_hBits, nullptr);
    EXPECT_EQ(bytes_of(d->m_hBits), bits);
    EXPECT_EQ(bytes_of(d->m_hWork1), work1);
    EXPECT_EQ(bytes_of(d->m_hWork2), work2);
    EXPECT_EQ(bytes_of(d->m_hTexture), texture);
  }
  EXPECT_NE(copied.m_hBits, assigned.m_hBits);
}

// A plain-colour dye's blocks are not copied: the copy has none.
TEST(LDyeValue, PlainColourCopyHasNoBlocks) {
  LDye d;
  // m_bPattern stays 0 while a block is present, so a null handle in the copy comes from the mode
  // and not from an empty source.
  d.m_hWork1 = block_of({1, 2, 3});
  const LDye c(d);
  EXPECT_EQ(c.m_hWork1, nullptr);
  EXPECT_EQ(c.m_hBits, nullptr);
}

TEST(LDyeValue, SelfAssignmentKeepsTheBlocks) {
  LDye d;
  make_distinct_pattern(d);
  const std::vector<BYTE> bits = bytes_of(d.m_hBits);
  LDye& same = d;
  // An assignment that freed the target's blocks before copying would destroy its own source here.
  d = same;
  EXPECT_EQ(bytes_of(d.m_hBits), bits);
  EXPECT_EQ(d.m_strText1, "first");
}

TEST(LDyeValue, ZoomPatternChangesNothing) {
  LDye d;
  make_distinct_pattern(d);
  const std::vector<BYTE> bits = bytes_of(d.m_hBits);
  // The call reports 1 even though the factor 3.0 reaches neither the zooms, the size nor the
  // pixels.
  EXPECT_EQ(d.ZoomPattern(3.0), 1);
  EXPECT_EQ(d.m_dZoomX, 2.5);
  EXPECT_EQ(d.m_szPattern, CSize(2, 1));
  EXPECT_EQ(bytes_of(d.m_hBits), bits);
}

}  // namespace
