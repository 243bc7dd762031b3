// Surface undo: the record a surface fills, taking it back into fresh
// knots and curves, and freeing its block.
#include <quorl/model/LObjRecord.h>
#include <quorl/module/module.h>
#include <quorl/surface/LSurface.h>

#include "surface_fixture.h"

#include <gtest/gtest.h>

namespace {

using surftest::Col;
using surftest::ExpectLinkedGrid;
using surftest::MakeGrid;
using surftest::Row;
using surftest::Snapshot;

TEST(LSurfaceUndo, RestoreBringsBackKnotsStylesAndHandlesInNewObjects) {
  LSurface s;
  MakeGrid(s, 3, 4, 10, 10);
  s.Knot(1, 2)->z = 7;
  Row(s, 2, 1)->m_szEndOffset = LSize(-1, 2, 3);
  Col(s, 3, 0)->m_nStyle = 0;  // kept as stored, without a style change
  Col(s, 3, 0)->m_szStartOffset = LSize(0.5, 0.25, 0.125);
  const std::vector<double> saved = Snapshot(s);
  const LPoint* oldKnot = s.Knot(1, 2);
  const LCurve* oldCurve = Row(s, 2, 1);

  LObjRecord record;
  ASSERT_EQ(s.BackUp(&record), 1);
  EXPECT_EQ(record.m_nKind, 49u);
  EXPECT_EQ(record.m_pObject, &s);
  ASSERT_NE(record.m_pData, nullptr);

  // Change everything: size, positions, handles.
  s.InsertCol(1, 0.5);
  s.Offset(5, 5, 5);
  Row(s, 0, 0)->m_szStartOffset = LSize(9, 9, 9);
  ASSERT_NE(Snapshot(s), saved);

  ASSERT_EQ(s.Restore(&record), 1);
  EXPECT_EQ(Snapshot(s), saved);
  ExpectLinkedGrid(s);
  EXPECT_EQ(s.IsDirty(), 0);
  EXPECT_NE(s.Knot(1, 2), oldKnot) << "fresh knot objects";
  EXPECT_NE(Row(s, 2, 1), oldCurve) << "fresh curve objects";
  // The same record serves again.
  s.RemoveRow(1);
  ASSERT_EQ(s.Restore(&record), 1);
  EXPECT_EQ(Snapshot(s), saved);
}

TEST(LSurfaceUndo, NothingToRecordAndForeignRecords) {
  LSurface empty;
  LObjRecord record;
  EXPECT_EQ(empty.BackUp(&record), 0);
  EXPECT_EQ(record.m_pData, nullptr);
  EXPECT_EQ(empty.BackUp(nullptr), 0);

  LSurface s;
  MakeGrid(s, 2, 2, 10, 10);
  const std::vector<double> before = Snapshot(s);
  LObjRecord foreign;
  int block[4] = {1000, 1000, 0, 0};
  foreign.m_nKind = 3;
  foreign.m_pData = block;
  EXPECT_EQ(s.Restore(&foreign), 0) << "another kind's block is not read";
  foreign.m_pData = nullptr;
  LObjRecord unfilled;
  EXPECT_EQ(s.Restore(&unfilled), 0);
  EXPECT_EQ(s.Restore(nullptr), 0);
  EXPECT_EQ(Snapshot(s), before);
}

TEST(LSurfaceUndo, ReleaseFreesTheBlockOnce) {
  LSurface s;
  MakeGrid(s, 2, 3, 10, 10);
  LObjRecord record;
  ASSERT_EQ(s.BackUp(&record), 1);
  // Backing up into the same record again replaces its block (the
  // sanitizer build sees a leak otherwise).
  ASSERT_EQ(s.BackUp(&record), 1);
  s.OnReleaseRecord(&record);
  EXPECT_EQ(record.m_pData, nullptr);
  s.OnReleaseRecord(&record);
  EXPECT_EQ(s.Restore(&record), 0);
}

TEST(LSurfaceUndo, ASurfaceThatGoesTakesItsRecordsWithIt) {
  CTypedPtrArray<CPtrArray, LObjRecord*> records;
  int current = -1;
  AfxTellDllLayerArray(nullptr, &records, &current);
  LSurface keep;
  MakeGrid(keep, 2, 2, 10, 10);
  auto* kept = new LObjRecord;
  keep.BackUp(kept);
  auto* s = new LSurface;
  MakeGrid(*s, 3, 3, 10, 10);
  s->BackUp(new LObjRecord);
  s->BackUp(new LObjRecord);
  ASSERT_EQ(records.GetSize(), 3);
  // Removing its last row deletes the surface; its blocks are freed (the
  // sanitizer build sees a leak otherwise) and its records leave the list.
  s->RemoveRow(0);
  s->RemoveRow(0);
  ASSERT_EQ(records.GetSize(), 1);
  EXPECT_EQ(records[0], kept);
  EXPECT_EQ(current, 0);
  for (int i = 0; i < records.GetSize(); ++i) delete records[i];
  AfxTellDllLayerArray(nullptr, nullptr, nullptr);
}

}  // namespace
