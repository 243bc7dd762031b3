// LSizeTable: groups and items, insert and append modes, removal, copies,
// the guards at the table's edges, and the archive form.
#include <quorl/platform/CArchive.h>
#include <quorl/sizing/LSizeTable.h>

#include <support/archive_io.h>
#include <support/byte_layout.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> item_names(const LSizeTable& t) {
  std::vector<std::string> names;
  for (int j = 0; j < t.GetItemNum(); ++j) names.emplace_back(t.GetItemName(j));
  return names;
}

// Cell values of item j in every group.
std::vector<double> column(const LSizeTable& t, int j) {
  std::vector<double> values;
  for (int g = 0; g < t.GetGroupNum(); ++g) values.push_back(t.GetData(g, j).m_dValue);
  return values;
}

// Two sizes and three appended items, cell (g, j) = 100 g + j.
LSizeTable two_by_three() {
  LSizeTable t;
  t.AddGroup("S");
  t.AddGroup("M");
  for (const char* item : {"Length", "Waist", "Hip"}) t.AddItem(item, 1);
  // Every cell gets kind 1 and a value that names its place, such as 102 for group 1, item 2, so a
  // copied or shifted cell can be recognised.
  for (int g = 0; g < 2; ++g)
    for (int j = 0; j < 3; ++j) t.SetData(LData(100.0 * g + j, 1), g, j);
  return t;
}

TEST(LSizeTable, StartsEmpty) {
  const LSizeTable t;
  EXPECT_EQ(t.GetGroupNum(), 0);
  EXPECT_EQ(t.GetItemNum(), 0);
  EXPECT_EQ(t.IsHasData(), 0);
  // The arrays start with ten slots although no group exists, so their size says nothing about how
  // many groups are in use; GetGroupNum does.
  EXPECT_EQ(t.m_aData.GetSize(), 10);
  EXPECT_EQ(t.m_aGroupName.GetSize(), 10);
}

TEST(LSizeTable, NewGroupStartsWithThePreviousGroupsValues) {
  LSizeTable t = two_by_three();
  EXPECT_EQ(t.IsHasData(), 1);
  EXPECT_EQ(t.AddGroup("L"), 3);
  EXPECT_STREQ(t.GetGroupName(2), "L");
  // The copy is taken from the last row, M, and not from S: 100, 101, 102, with the kinds copied
  // too.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(t.GetData(2, j).m_dValue, 100.0 + j);
    EXPECT_EQ(t.GetData(2, j).m_cType, 1);
  }
  // Here the item comes before any group, so there is no earlier row to copy and the first row
  // starts at zero.
  LSizeTable first;
  first.AddItem("Length", 1);
  first.AddGroup("S");
  EXPECT_EQ(first.GetData(0, 0).m_dValue, 0.0);
}

TEST(LSizeTable, InsertModeItemsGoBeforeAppendedOnes) {
  LSizeTable t;
  t.AddGroup("S");
  t.AddGroup("M");
  EXPECT_EQ(t.AddItem("A", 0), 1);  // the result is the front section's size
  EXPECT_EQ(t.AddItem("B", 0), 2);
  EXPECT_EQ(t.AddItem("C", 1), 3);  // the result is the number of items
  for (int g = 0; g < 2; ++g) {
    t.SetData(LData(10.0 + g, 0), g, 0);
    t.SetData(LData(20.0 + g, 0), g, 1);
    t.SetData(LData(30.0 + g, 0), g, 2);
  }
  // D goes in at the end of the front section, index 2. A and B stay, C moves from 2 to 3 and the
  // section grows from 2 to 3.
  EXPECT_EQ(t.AddItem("D", 0), 3);
  EXPECT_EQ(item_names(t), (std::vector<std::string>{"A", "B", "D", "C"}));
  EXPECT_EQ(t.m_nFrontItemNum, 3);
  EXPECT_EQ(column(t, 2), (std::vector<double>{0, 0}));    // the new item
  EXPECT_EQ(column(t, 3), (std::vector<double>{30, 31}));  // C moved up in every row
  EXPECT_EQ(column(t, 1), (std::vector<double>{20, 21}));
  EXPECT_EQ(t.AddItem("E", 1), 5);
  EXPECT_EQ(item_names(t).back(), "E");
}

TEST(LSizeTable, RemoveItemShiftsCellsAndTheFrontSection) {
  LSizeTable t;
  t.AddGroup("S");
  t.AddItem("A", 0);
  t.AddItem("B", 0);
  t.AddItem("C", 1);
  for (int j = 0; j < 3; ++j) t.SetData(LData(j + 1.0, 0), 0, j);

  EXPECT_EQ(t.RemoveItem(3), 3);  // beyond the items: nothing changes
  EXPECT_EQ(t.RemoveItem(-1), 3);
  // A lies in the front section, so its count drops from 2 to 1. The cells 1, 2, 3 shift down to
  // 2, 3, 3.
  EXPECT_EQ(t.RemoveItem(0), 2);
  EXPECT_EQ(item_names(t), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(t.m_nFrontItemNum, 1);
  EXPECT_EQ(t.GetData(0, 0).m_dValue, 2.0);
  EXPECT_EQ(t.GetData(0, 1).m_dValue, 3.0);
  EXPECT_EQ(t.GetData(0, 2).m_dValue, 3.0);  // the cell past the last item keeps its value
  EXPECT_EQ(t.RemoveItem(1), 1);             // an appended item: the front section stays
  EXPECT_EQ(t.m_nFrontItemNum, 1);
}

TEST(LSizeTable, RemoveGroupDropsNameAndRow) {
  LSizeTable t = two_by_three();
  t.AddGroup("L");
  t.SetData(LData(7.0, 0), 2, 0);
  t.m_nCurGroup = 2;
  EXPECT_EQ(t.RemoveGroup(5), 3);
  EXPECT_EQ(t.RemoveGroup(-1), 3);
  EXPECT_EQ(t.RemoveGroup(0), 2);
  EXPECT_STREQ(t.GetGroupName(0), "M");
  EXPECT_STREQ(t.GetGroupName(1), "L");
  EXPECT_EQ(t.GetData(1, 0).m_dValue, 7.0);
  // With two groups left, index 2 no longer names one. A host that reads through a negative group
  // has to set m_nCurGroup again first.
  EXPECT_EQ(t.m_nCurGroup, 2);  // left to the host
}

TEST(LSizeTable, LooksUpItemsByExactName) {
  LSizeTable t;
  t.AddItem("Hip", 1);
  t.AddItem("Waist", 1);
  t.AddItem("Hip", 1);
  EXPECT_EQ(t.GetItem("Hip"), 0);
  EXPECT_EQ(t.GetItem("Waist"), 1);
  EXPECT_EQ(t.GetItem("waist"), -1);
  EXPECT_EQ(t.GetItem("Chest"), -1);
  EXPECT_EQ(t.GetItem(nullptr), -1);
  t.RemoveItem(0);
  t.RemoveItem(0);
  EXPECT_EQ(t.GetItem("Waist"), -1);  // names past the item count are not found
  EXPECT_EQ(t.GetItem("Hip"), 0);
}

TEST(LSizeTable, NegativeGroupReadsTheCurrentGroup) {
  LSizeTable t = two_by_three();
  t.m_nCurGroup = 1;
  EXPECT_EQ(t.GetData(-1, 2).m_dValue, 102.0);
  t.GetData(-1, 2).m_dValue = 5;
  EXPECT_EQ(t.GetData(1, 2).m_dValue, 5.0);
}

TEST(LSizeTable, RefusesAnItemBeyondARowsCells) {
  for (int bAppend : {0, 1}) {
    LSizeTable t;
    t.AddGroup("S");
    for (int j = 0; j < LSizeTable::kMaxItems; ++j) t.AddItem(("I" + std::to_string(j)).c_str(), 1);
    // The last cell is marked because an insert that shifted a full row would overwrite it or push
    // it past the row's end.
    t.SetData(LData(49.0, 0), 0, 49);
    // All items were appended, so the front count is set by hand. A refused insert then returns 3
    // and a refused append kMaxItems, each mode its own unchanged count.
    t.m_nFrontItemNum = 3;
    const int unchanged = bAppend ? LSizeTable::kMaxItems : 3;
    EXPECT_EQ(t.AddItem("extra", bAppend), unchanged) << "bAppend " << bAppend;
    EXPECT_EQ(t.GetItemNum(), LSizeTable::kMaxItems);
    EXPECT_EQ(t.m_nFrontItemNum, 3);
    EXPECT_EQ(t.GetItem("extra"), -1);
    EXPECT_EQ(t.GetData(0, 49).m_dValue, 49.0);
  }
}

TEST(LSizeTable, GroupsAddedBeforeTheFirstItemEachGetARow) {
  LSizeTable t;
  // 25 groups need more than the ten starting rows, and they are added while there is no item
  // whose cells could show a missing row.
  for (int g = 0; g < 25; ++g) t.AddGroup(("G" + std::to_string(g)).c_str());
  EXPECT_EQ(t.AddItem("A", 1), 1);
  for (int g = 0; g < 25; ++g) t.SetData(LData(g, 0), g, 0);
  EXPECT_EQ(t.AddItem("B", 0), 1);  // moves A's cell up in all 25 rows
  EXPECT_EQ(t.GetData(24, 1).m_dValue, 24.0);
  EXPECT_EQ(t.GetData(24, 0).m_dValue, 0.0);
  EXPECT_STREQ(t.GetGroupName(24), "G24");
}

TEST(LSizeTable, CellsAndNamesOutsideTheTableAreNeitherReadNorWritten) {
  LSizeTable t = two_by_three();
  const LSizeTable before = t;
  // Item 50 is one past a row's last cell and group 10 one past the ten starting rows. A negative
  // group is left out, as it stands for the current one.
  for (const auto& [g, j] :
       std::vector<std::pair<int, int>>{{0, 50}, {0, -2}, {10, 0}, {1000, 1}}) {
    t.SetData(LData(9.0, 3), g, j);
    EXPECT_EQ(t.GetData(g, j).m_dValue, 0.0) << g << "," << j;
    t.GetData(g, j).m_dValue = 8;  // lands in a scratch cell
    // The 8 just written must not come back: the scratch cell reads as zero again at the next
    // call.
    EXPECT_EQ(t.GetData(g, j).m_dValue, 0.0) << g << "," << j;
  }
  // A negative group is replaced by m_nCurGroup, which may itself be out of range, so the check
  // has to follow the replacement.
  t.m_nCurGroup = -5;
  EXPECT_EQ(t.GetData(-1, 0).m_dValue, 0.0);
  t.SetGroupName("X", 12);
  t.SetItemName("X", -1);
  EXPECT_STREQ(t.GetGroupName(12), "");
  EXPECT_STREQ(t.GetItemName(-1), "");
  for (int g = 0; g < 2; ++g) EXPECT_EQ(column(t, 0)[g], column(before, 0)[g]);
  t.SetItemName("Chest", 1);
  EXPECT_EQ(item_names(t), (std::vector<std::string>{"Length", "Chest", "Hip"}));
}

TEST(LSizeTable, RemoveAllStartsOver) {
  LSizeTable t = two_by_three();
  t.RemoveAllItem();
  EXPECT_EQ(t.GetItemNum(), 0);
  EXPECT_EQ(t.GetGroupNum(), 2);
  // Groups alone do not count as data: two are left, yet the answer is 0.
  EXPECT_EQ(t.IsHasData(), 0);
  EXPECT_EQ(t.AddItem("New", 1), 1);
  EXPECT_EQ(t.GetData(1, 0).m_dValue, 0.0);  // a new item's cells start at zero
  t.RemoveAll();
  EXPECT_EQ(t.GetGroupNum(), 0);
  EXPECT_EQ(t.m_nFrontItemNum, 0);
  EXPECT_EQ(t.m_aData.GetSize(), 10);
  EXPECT_EQ(t.m_aItemName.GetSize(), 10);
}

TEST(LSizeTable, CopiesAreDeep) {
  LSizeTable t = two_by_three();
  t.m_nCurGroup = 1;
  LSizeTable copy;
  // Assignment has to replace what the target held; a leftover group would make the count 3.
  copy.AddGroup("stale");
  copy = t;
  t.SetGroupName("changed", 0);
  t.SetData(LData(-1.0, 0), 1, 1);
  EXPECT_STREQ(copy.GetGroupName(0), "S");
  EXPECT_EQ(copy.GetData(1, 1).m_dValue, 101.0);
  EXPECT_EQ(copy.GetGroupNum(), 2);
  EXPECT_EQ(copy.m_nCurGroup, 1);
}

// The archive form laid out by hand: counts, names, then (double, kind)
// cells; the second cell's value may be replaced.
ByteLayout layout_of_sample(double secondCell = 38.1) {
  ByteLayout b;
  b.I32(1).I32(2).I32(3).I32(2);  // current group, groups, items, front section
  // 300 characters are too many for a one-byte length, so 0xFF announces a two-byte length, low
  // byte first: 0x2C, 0x01 is 0x012C, or 300.
  b.ShortString("S").Bytes({0xFF, 0x2C, 0x01}).Text(std::string(300, 'M'));
  b.ShortString("Length").ShortString("Hip").ShortString("Waist");
  // Cells go row by row, nine bytes each. The replaceable one is (0, 1), Hip in group S.
  b.F64(1000).U8(0).F64(secondCell).U8(1).F64(0.125).U8(5);
  b.F64(1020).U8(0).F64(-3).U8(4).F64(45).U8(3);
  return b;
}

// The table the layout holds, built through the interface.
LSizeTable sample_table() {
  LSizeTable t;
  t.AddGroup("S");
  t.AddGroup(std::string(300, 'M').c_str());
  // Waist is appended before Hip is inserted, yet the order becomes Length, Hip, Waist with a
  // front section of 2, as in the layout. The cells below follow that final order.
  t.AddItem("Length", 0);
  t.AddItem("Waist", 1);
  t.AddItem("Hip", 0);
  t.m_nCurGroup = 1;
  const LData cells[2][3] = {{{1000.0, 0}, {38.1, 1}, {0.125, 5}},
                             {{1020.0, 0}, {-3.0, 4}, {45.0, 3}}};
  for (int g = 0; g < 2; ++g)
    for (int j = 0; j < 3; ++j) t.SetData(cells[g][j], g, j);
  return t;
}

// Cells past the last item are not compared, so leftover values there do not make two tables
// differ.
void expect_same_table(const LSizeTable& a, const LSizeTable& b) {
  EXPECT_EQ(a.m_nCurGroup, b.m_nCurGroup);
  EXPECT_EQ(a.GetGroupNum(), b.GetGroupNum());
  EXPECT_EQ(a.m_nFrontItemNum, b.m_nFrontItemNum);
  EXPECT_EQ(item_names(a), item_names(b));
  for (int g = 0; g < a.GetGroupNum() && g < b.GetGroupNum(); ++g) {
    EXPECT_STREQ(a.GetGroupName(g), b.GetGroupName(g));
    for (int j = 0; j < a.GetItemNum(); ++j) {
      EXPECT_EQ(a.GetData(g, j).m_dValue, b.GetData(g, j).m_dValue) << g << "," << j;
      EXPECT_EQ(a.GetData(g, j).m_cType, b.GetData(g, j).m_cType) << g << "," << j;
    }
  }
}

TEST(LSizeTableArchive, StoresTheHandLaidLayout) {
  const LSizeTable t = sample_table();
  const std::vector<BYTE> stored = ArchiveBytes([&](CArchive& ar) { ar << t; });
  EXPECT_TRUE(stored == layout_of_sample().bytes());
}

TEST(LSizeTableArchive, LoadsTheHandLaidLayoutAndRoundTrips) {
  LSizeTable loaded;
  loaded.AddGroup("replaced");
  EXPECT_EQ(LoadArchive(layout_of_sample().bytes(), [&](CArchive& ar) { ar >> loaded; }),
            CArchive::none);
  expect_same_table(loaded, sample_table());
  // Loaded tables keep working: the next insert-mode item goes before Waist.
  EXPECT_EQ(loaded.AddItem("Chest", 0), 3);
  // Works only if the front count 2 was restored by the load: Chest lands at index 2 and pushes
  // Waist to the end.
  EXPECT_EQ(item_names(loaded).back(), "Waist");

  const std::vector<BYTE> again = ArchiveBytes([&](CArchive& ar) { ar << sample_table(); });
  LSizeTable back;
  EXPECT_EQ(LoadArchive(again, [&](CArchive& ar) { ar >> back; }), CArchive::none);
  EXPECT_TRUE(ArchiveBytes([&](CArchive& ar) { ar << back; }) == again);
}

TEST(LSizeTableArchive, ATruncatedTableLeavesTheTargetAsItWas) {
  const std::vector<BYTE> full = layout_of_sample().bytes();
  for (std::size_t cut = 0; cut < full.size(); cut += 7) {
    LSizeTable t = two_by_three();
    const std::vector<BYTE> head(full.begin(), full.begin() + static_cast<long>(cut));
    EXPECT_NE(LoadArchive(head, [&](CArchive& ar) { ar >> t; }), CArchive::none)
        << "cut at " << cut;
    // Even a cut in the last cells must change nothing, so a load may replace the target only once
    // everything has been read.
    expect_same_table(t, two_by_three());
  }
}

TEST(LSizeTableArchive, RefusesASizeThatIsNotFiniteAndLeavesTheTarget) {
  for (const double bad :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    // The bad cell comes after a good one, 1000, so a load that wrote cells as it read them would
    // already have changed the target.
    LSizeTable t = two_by_three();
    EXPECT_EQ(LoadArchive(layout_of_sample(bad).bytes(), [&](CArchive& ar) { ar >> t; }),
              CArchive::badData)
        << bad;
    expect_same_table(t, two_by_three());
  }
  // Only finiteness is checked, not size: a huge finite value loads.
  LSizeTable t;
  EXPECT_EQ(LoadArchive(layout_of_sample(-1e308).bytes(), [&](CArchive& ar) { ar >> t; }),
            CArchive::none);
  EXPECT_EQ(t.GetData(0, 1).m_dValue, -1e308);
}

TEST(LSizeTableArchive, RefusesCountsTheModelCannotHold) {
  struct Case {
    const char* name;
    int groups, items, front;
  };
  // 100000 groups of 50 items would take five million cells of nine bytes, while only eight short
  // names follow. The expected cause is badData, so running out of bytes part way does not pass as
  // a refusal.
  const Case cases[] = {
      {"51 items", 1, 51, 0},
      {"front section larger than the items", 1, 2, 3},
      {"negative groups", -1, 1, 0},
      {"negative items", 1, -1, 0},
      {"negative front section", 1, 1, -1},
      {"more groups than the file holds", 0x7FFFFFFF, 0, 0},
      {"more cells than the file holds", 100000, 50, 0},
  };
  for (const Case& c : cases) {
    ByteLayout b;
    b.I32(0).I32(c.groups).I32(c.items).I32(c.front);
    for (int i = 0; i < 8; ++i) b.ShortString("x");
    LSizeTable t = two_by_three();
    EXPECT_EQ(LoadArchive(b.bytes(), [&](CArchive& ar) { ar >> t; }), CArchive::badData) << c.name;
    expect_same_table(t, two_by_three());
  }
}

}  // namespace
