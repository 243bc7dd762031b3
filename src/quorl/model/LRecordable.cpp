// The undo list protocol: records join the host's list as they are made,
// cut off the redo branch, keep the list at ten, and leave it when their
// object dies.
#include <quorl/model/LObjRecord.h>
#include <quorl/model/LRecordable.h>

#include <quorl/model/host_p.h>

namespace {

constexpr int kMaxRecords = 10;

enum class RecordRelease { kThroughObject, kEnvelopeOnly };

// Takes every record of object out of the host's list, from the last index
// down, and deletes it. With kEnvelopeOnly the object is not called back
// (it is being destroyed); the current index moves down with each record
// removed at or below it.
void DropRecordsOf(const LRecordable* object, RecordRelease release) {
  auto* const records = quorl::detail::Host().pRecordArray;
  int* const current = quorl::detail::Host().pCurRecord;
  if (!records) return;
  for (int i = records->GetSize() - 1; i >= 0; --i) {
    LObjRecord* record = records->GetAt(i);
    if (!record || record->m_pObject != object) continue;
    records->RemoveAt(i);
    if (current && *current >= i) --*current;
    if (release == RecordRelease::kEnvelopeOnly) record->m_pObject = nullptr;
    delete record;
  }
}

}  // namespace

LObjRecord::LObjRecord() {
  auto* const records = quorl::detail::Host().pRecordArray;
  int* const current = quorl::detail::Host().pCurRecord;
  if (!records || !current) return;
  // The redo branch: everything after the current record.
  if (*current >= 0) {
    for (int i = records->GetSize() - 1; i > *current; --i) {
      LObjRecord* dropped = records->GetAt(i);
      records->RemoveAt(i);
      delete dropped;
    }
  }
  while (records->GetSize() >= kMaxRecords) {
    LObjRecord* oldest = records->GetAt(0);
    records->RemoveAt(0);
    delete oldest;
  }
  *current = records->Add(this);
}

LObjRecord::~LObjRecord() {
  if (m_pObject) m_pObject->OnReleaseRecord(this);
}

LObjRecord& LObjRecord::operator=(const LObjRecord& r) {
  m_nKind = r.m_nKind;
  m_pObject = r.m_pObject;
  m_pData = r.m_pData;
  return *this;
}

LRecordable::~LRecordable() { DropRecordsOf(this, RecordRelease::kEnvelopeOnly); }

void LRecordable::ReleaseRecords() { DropRecordsOf(this, RecordRelease::kThroughObject); }
