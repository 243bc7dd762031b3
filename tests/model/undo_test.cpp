// The undo list protocol: registration of new records, the redo cut, the
// cap of ten, and records leaving the list with their object.
#include <quorl/model/LObjRecord.h>
#include <quorl/model/LRecordable.h>
#include <quorl/module/module.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its state as a heap int and counts the blocks it frees.
class Counter : public LRecordable {
 public:
  explicit Counter(std::vector<int>* released = nullptr) : m_released(released) {}
  Counter(const Counter&) = default;
  Counter& operator=(const Counter&) = default;
  ~Counter() override {
    if (m_releaseOnDeath) ReleaseRecords();
  }

  int BackUp(LObjRecord* r) override {
    r->m_nKind = 7;
    r->m_pObject = this;
    r->m_pData = new int(m_value);
    return 1;
  }
  int Restore(LObjRecord* r) override {
    m_value = *static_cast<int*>(r->m_pData);
    return 1;
  }
  void OnReleaseRecord(LObjRecord* r) override {
    int* block = static_cast<int*>(r->m_pData);
    if (m_released) m_released->push_back(*block);
    delete block;
    r->m_pData = nullptr;
  }

  int m_value = 0;
  // Frees its blocks before it dies, as a recordable class should.
  bool m_releaseOnDeath = true;

 private:
  std::vector<int>* m_released;
};

class UndoList : public ::testing::Test {
 protected:
  void SetUp() override { AfxTellDllLayerArray(nullptr, &m_records, &m_current); }
  void TearDown() override {
    for (int i = 0; i < m_records.GetSize(); ++i) delete m_records[i];
    m_records.RemoveAll();
    AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  }

  // A backed-up record of object with the given value, as the host makes one.
  LObjRecord* Record(Counter& object, int value) {
    object.m_value = value;
    auto* record = new LObjRecord;
    object.BackUp(record);
    return record;
  }
  // The values held by the listed records, in list order.
  std::vector<int> Values() const {
    std::vector<int> values;
    for (int i = 0; i < m_records.GetSize(); ++i)
      values.push_back(*static_cast<int*>(m_records.GetAt(i)->m_pData));
    return values;
  }

  CTypedPtrArray<CPtrArray, LObjRecord*> m_records;
  int m_current = -1;
};

struct RegistrationCase {
  const char* name;
  int listed;                  // records made before the new one (values 0..listed-1)
  int current;                 // current index when the new record is made
  std::vector<int> released;   // values whose blocks the new record frees, in order
  std::vector<int> remaining;  // values listed afterwards, the new one (100) included
};

TEST_F(UndoList, NewRecordCutsRedoBranchAndKeepsTen) {
  const RegistrationCase cases[] = {
      {"full list drops the oldest", 10, 9, {0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 100}},
      {"two undone steps are cut off", 5, 2, {4, 3}, {0, 1, 2, 100}},
      {"no current record cuts nothing", 4, -1, {}, {0, 1, 2, 3, 100}},
      {"first record", 0, -1, {}, {100}},
  };
  for (const RegistrationCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> released;
    Counter object(&released);
    for (int i = 0; i < c.listed; ++i) Record(object, i);
    ASSERT_EQ(m_records.GetSize(), c.listed);
    m_current = c.current;
    Record(object, 100);
    EXPECT_EQ(released, c.released);
    EXPECT_EQ(Values(), c.remaining);
    EXPECT_EQ(m_current, m_records.GetSize() - 1);
    TearDown();
    SetUp();
  }
}

TEST_F(UndoList, RecordMadeBeforeBackUpIsCurrentAndUnfilled) {
  auto* record = new LObjRecord;
  ASSERT_EQ(m_records.GetSize(), 1);
  EXPECT_EQ(m_records[0], record);
  EXPECT_EQ(m_current, 0);
  EXPECT_EQ(record->m_pObject, nullptr);
}

TEST_F(UndoList, DyingObjectTakesItsRecordsOutWithoutCallingBack) {
  std::vector<int> released;
  Counter keeper(&released);
  auto* dying = new Counter(&released);
  dying->m_releaseOnDeath = false;
  Record(keeper, 0);
  Record(*dying, 1);
  Record(keeper, 2);
  Record(*dying, 3);
  Record(keeper, 4);
  m_current = 3;
  // The dying object's blocks are its own to free; this one frees them by
  // hand, as it cannot be called back.
  void* blocks[] = {m_records[1]->m_pData, m_records[3]->m_pData};
  delete dying;
  EXPECT_TRUE(released.empty());
  EXPECT_EQ(Values(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(m_current, 1);
  for (void* block : blocks) delete static_cast<int*>(block);
}

TEST_F(UndoList, ReleaseRecordsFreesBlocksThroughTheObject) {
  std::vector<int> released;
  Counter keeper(&released);
  auto* dying = new Counter(&released);
  Record(*dying, 0);
  Record(keeper, 1);
  Record(*dying, 2);
  m_current = 0;
  delete dying;
  EXPECT_EQ(released, (std::vector<int>{2, 0}));
  EXPECT_EQ(Values(), (std::vector<int>{1}));
  // The current record itself went: nothing is current any more.
  EXPECT_EQ(m_current, -1);
}

TEST_F(UndoList, CopiesOfAnObjectOwnNoRecords) {
  Counter original;
  Record(original, 5);
  {
    Counter copy(original);
    Counter assigned;
    assigned = original;
  }
  ASSERT_EQ(m_records.GetSize(), 1);
  EXPECT_EQ(m_records[0]->m_pObject, &original);
}

TEST_F(UndoList, RestoreBringsBackTheRecordedState) {
  Counter object;
  LObjRecord* record = Record(object, 41);
  object.m_value = 0;
  EXPECT_EQ(record->m_pObject->Restore(record), 1);
  EXPECT_EQ(object.m_value, 41);
}

TEST(UndoRecord, WithoutAToldListStaysOutsideAndReleasesOnDelete) {
  AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  std::vector<int> released;
  Counter object(&released);
  object.m_value = 9;
  auto* record = new LObjRecord;
  object.BackUp(record);
  delete record;
  EXPECT_EQ(released, std::vector<int>{9});
}

}  // namespace
