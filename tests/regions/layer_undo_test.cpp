// LLayerUndo: a layer's shape stored in the host's undo list, exchanged
// with the layer on restore so one record undoes and then redoes, with the
// regions of the changed curves rebuilt.
#include "region_fixture.h"

#include <quorl/design/Design.h>
#include <quorl/model/LLayerUndo.h>
#include <quorl/model/LObjRecord.h>
#include <quorl/module/module.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LayerUndo : public ::testing::Test {
 protected:
  void SetUp() override { AfxTellDllLayerArray(nullptr, &m_records, &m_current); }
  void TearDown() override {
    m_undo.reset();  // takes its records out of the list
    for (int i = 0; i < m_records.GetSize(); ++i) delete m_records[i];
    m_records.RemoveAll();
    AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  }

  // A square region of side 40 at (0, 0) whose top side is a Bezier.
  void BuildSquare() {
    m_square = d.Shape(0, 0, 40, false);
    m_top = d.layer.m_aCurves[0];
    m_top->m_nStyle = 2;
    m_top->m_szStartOffset = LSize(10, 0);
    m_top->m_szEndOffset = LSize(-10, 0);
    m_corner = d.layer.m_aPoints[2];  // (40, 40)
    ASSERT_EQ(m_square->Build(), 1);
    m_undo = std::make_unique<LLayerUndo>(&d.layer);
  }

  LObjRecord* Record() {
    auto* record = new LObjRecord;
    EXPECT_EQ(m_undo->BackUp(record), 1);
    return record;
  }

  Drawing d;
  LRgn* m_square = nullptr;
  LCurve* m_top = nullptr;
  LPoint* m_corner = nullptr;
  std::unique_ptr<LLayerUndo> m_undo;
  CTypedPtrArray<CPtrArray, LObjRecord*> m_records;
  int m_current = -1;
};

TEST_F(LayerUndo, RestoreUndoesThenRedoesPointsAndHandles) {
  BuildSquare();
  LObjRecord* record = Record();
  EXPECT_EQ(record->m_nKind, LLayerUndo::kRecordKind);
  EXPECT_EQ(m_current, 0);
  m_corner->OffsetBy(LSize(20, 10));
  m_top->SetStartOffset(LSize(5, -15));

  ASSERT_EQ(m_undo->Restore(record), 1);
  EXPECT_EQ(m_corner->x, 40);
  EXPECT_EQ(m_corner->y, 40);
  EXPECT_TRUE(m_top->m_szStartOffset == LSize(10, 0));
  EXPECT_TRUE(m_top->m_szEndOffset == LSize(-10, 0));

  ASSERT_EQ(m_undo->Restore(record), 1);
  EXPECT_EQ(m_corner->x, 60);
  EXPECT_EQ(m_corner->y, 50);
  EXPECT_TRUE(m_top->m_szStartOffset == LSize(5, -15));
}

// The region follows each exchange: a point inside the moved corner only
// is inside after redo and outside after undo.
TEST_F(LayerUndo, RegionsOfChangedCurvesAreRebuilt) {
  BuildSquare();
  const LPoint onlyInMoved(50, 45);
  ASSERT_EQ(m_square->PtInRgn(onlyInMoved), 0);
  LObjRecord* record = Record();
  m_corner->OffsetBy(LSize(20, 10));
  m_corner->SetDirty(1);
  m_corner->Build();
  ASSERT_EQ(m_square->PtInRgn(onlyInMoved), 1);

  ASSERT_EQ(m_undo->Restore(record), 1);
  EXPECT_EQ(m_square->PtInRgn(onlyInMoved), 0);
  ASSERT_EQ(m_undo->Restore(record), 1);
  EXPECT_EQ(m_square->PtInRgn(onlyInMoved), 1);
}

// A record that does not fit the layer any more changes nothing.
TEST_F(LayerUndo, RefusesRecordsThatAreNotItsOwnOrNoLongerFit) {
  BuildSquare();
  LObjRecord* record = Record();
  m_corner->OffsetBy(LSize(20, 10));

  LLayerUndo other(&d.layer);
  EXPECT_EQ(other.Restore(record), 0) << "another object's record";
  record->m_nKind = LLayerUndo::kRecordKind + 1;
  EXPECT_EQ(m_undo->Restore(record), 0) << "another kind of record";
  record->m_nKind = LLayerUndo::kRecordKind;
  EXPECT_EQ(m_undo->Restore(nullptr), 0);

  d.Node(100, 100);  // the layer now has a point the record does not know
  EXPECT_EQ(m_undo->Restore(record), 0);
  EXPECT_EQ(m_corner->x, 60) << "nothing was restored";
  EXPECT_EQ(LLayerUndo(nullptr).BackUp(record), 0);
}

// Backing up into a record of ours again replaces its block (the sanitizer
// build sees the old block freed); the object's death frees and removes
// every record of its own.
TEST_F(LayerUndo, BlocksAreFreedWithTheRecordsAndTheObject) {
  BuildSquare();
  LObjRecord* record = Record();
  m_corner->OffsetBy(LSize(1, 1));
  ASSERT_EQ(m_undo->BackUp(record), 1);
  m_corner->OffsetBy(LSize(1, 1));
  ASSERT_EQ(m_undo->Restore(record), 1);
  EXPECT_EQ(m_corner->x, 41) << "the second backup is the one kept";
  Record();
  ASSERT_EQ(m_records.GetSize(), 2);
  m_undo.reset();
  EXPECT_EQ(m_records.GetSize(), 0);
  EXPECT_EQ(m_current, -1);
}

// The design document steps through the records it hands the module: one
// record undoes and redoes an edit, a new edit after an undo drops the
// undone step, and ClearUndo leaves nothing to step through.
TEST(DesignUndo, StepsBackAndForthThroughItsRecords) {
  quorl::Design design;
  auto owned = std::make_unique<LLayer>();
  LLayer* layer = owned.get();
  LPoint* p = new LPoint(layer, 10, 20);
  design.Layers().push_back(std::move(owned));
  design.TellModule();
  LLayerUndo undo(layer);
  EXPECT_EQ(design.Undo(), 0) << "nothing to undo";

  for (double x : {11.0, 12.0}) {
    ASSERT_EQ(undo.BackUp(new LObjRecord), 1);
    p->x = x;
  }
  EXPECT_EQ(design.UndoSteps(), 2);
  EXPECT_EQ(design.RedoSteps(), 0);
  ASSERT_EQ(design.Undo(), 1);
  EXPECT_EQ(p->x, 11);
  ASSERT_EQ(design.Undo(), 1);
  EXPECT_EQ(p->x, 10);
  EXPECT_EQ(design.Undo(), 0);
  EXPECT_EQ(design.RedoSteps(), 2);
  ASSERT_EQ(design.Redo(), 1);
  EXPECT_EQ(p->x, 11);

  ASSERT_EQ(undo.BackUp(new LObjRecord), 1);  // a new edit from 11
  p->x = 30;
  EXPECT_EQ(design.RedoSteps(), 0) << "the undone step is gone";
  ASSERT_EQ(design.Undo(), 1);
  EXPECT_EQ(p->x, 11);

  design.ClearUndo();
  EXPECT_EQ(design.UndoSteps(), 0);
  EXPECT_EQ(design.RedoSteps(), 0);
  EXPECT_EQ(design.Undo(), 0);
  EXPECT_EQ(design.Redo(), 0);
}

// A record whose object refuses it (the layer has changed since) moves
// nothing: the same step stays next.
TEST(DesignUndo, ARefusedStepLeavesTheIndex) {
  quorl::Design design;
  auto owned = std::make_unique<LLayer>();
  LLayer* layer = owned.get();
  new LPoint(layer, 10, 20);
  design.Layers().push_back(std::move(owned));
  design.TellModule();
  LLayerUndo undo(layer);
  ASSERT_EQ(undo.BackUp(new LObjRecord), 1);
  new LPoint(layer, 1, 1);
  EXPECT_EQ(design.Undo(), 0);
  EXPECT_EQ(design.UndoSteps(), 1);
}

}  // namespace
