// LSOMSeg's archive form: the count, then the records; damaged counts.
#include <quorl/surface/LSOMSeg.h>

#include <support/archive_io.h>
#include <support/byte_layout.h>

#include <gtest/gtest.h>

namespace {

// Fills a record field by field, so a test can give each of the four numbers its own value and
// notice two that change places.
LSRPos Pos(LONG a, LONG b, LONG c, LONG d) {
  LSRPos p;
  p.m_n1 = a;
  p.m_n2 = b;
  p.m_n3 = c;
  p.m_n4 = d;
  return p;
}

TEST(LSOMSeg, StoresCountThenRecordsAndLoadsThemBack) {
  LSOMSeg seg;
  seg.Add(Pos(1, -2, 3, 4));
  seg.Add(Pos(5, 6, 7, 0x7FFFFFFF));
  const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { seg.Serialize(ar); });
  // A count below 0xFFFF takes two bytes, then each record follows as four 32-bit numbers in the
  // order m_n1 to m_n4: 2 + 2 * 16 = 34 bytes here.
  const ByteLayout want =
      ByteLayout().U16(2).I32(1).I32(-2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(0x7FFFFFFF);
  EXPECT_EQ(bytes, want.bytes());

  LSOMSeg back;
  back.Add(Pos(9, 9, 9, 9));  // loading replaces what was there
  EXPECT_EQ(LoadArchive(bytes, [&](CArchive& ar) { back.Serialize(ar); }), CArchive::none);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0].m_n2, -2);
  EXPECT_EQ(back[1].m_n4, 0x7FFFFFFF);
}

TEST(LSOMSeg, LongCountForm) {
  LSOMSeg seg;
  // 0xFFFF is the smallest count that needs the long form, because the 16-bit value 0xFFFF itself
  // announces that a 32-bit count follows. Only the last record is set, so reading it back shows
  // that the whole run kept its place.
  seg.SetSize(0xFFFF);
  seg[0xFFFE] = Pos(1, 2, 3, 4);
  const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { seg.Serialize(ar); });
  ASSERT_EQ(bytes.size(), 2u + 4u + 0xFFFFu * 16u);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 6),
            ByteLayout().U16(0xFFFF).U32(0xFFFF).bytes());
  LSOMSeg back;
  EXPECT_EQ(LoadArchive(bytes, [&](CArchive& ar) { back.Serialize(ar); }), CArchive::none);
  ASSERT_EQ(back.GetSize(), 0xFFFF);
  EXPECT_EQ(back[0xFFFE].m_n3, 3);
}

TEST(LSOMSeg, DamagedCountsLeaveItEmpty) {
  const std::vector<BYTE> cases[] = {
      ByteLayout().U16(3).I32(1).I32(2).I32(3).I32(4).bytes(),  // fewer records than counted
      ByteLayout().U16(0xFFFF).U32(0xFFFFFFFF).bytes(),         // a count no file holds
      ByteLayout().U16(0xFFFF).bytes(),                         // the long count cut off
  };
  for (const std::vector<BYTE>& bytes : cases) {
    LSOMSeg seg;
    // Starts with one record, so a size of 0 after the failed load shows that the old content went
    // too.
    seg.Add(Pos(1, 1, 1, 1));
    EXPECT_NE(LoadArchive(bytes, [&](CArchive& ar) { seg.Serialize(ar); }), CArchive::none);
    EXPECT_EQ(seg.GetSize(), 0);
  }
}

}  // namespace
