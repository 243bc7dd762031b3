// The undo list protocol: records join the host's list as they are made,
// cut off the redo branch, keep the list at ten, and leave it when their
// object dies.
#include <quorl/model/LObjRecord.h>
#include <quorl/model/LRecordable.h>

#include <quorl/module/host_p.h>

using quorl::detail::m_pCurRecord;
using quorl::detail::m_pRecordArray;

namespace {

constexpr int kMaxRecords = 10;

enum class RecordRelease { kThroughObject, kEnvelopeOnly };

// Takes every record of object out of the host's list, from the last index
// down, and deletes it. With kEnvelopeOnly the object is not called back
// (it is being destroyed); the current index moves down with each record
// removed at or below it.
void DropRecordsOf(const LRecordable* object, RecordRelease release) {
  if (!m_pRecordArray) return;
  for (int i = m_pRecordArray->GetSize() - 1; i >= 0; --i) {
    LObjRecord* record = m_pRecordArray->GetAt(i);
    if (!record || record->m_pObject != object) continue;
    m_pRecordArray->RemoveAt(i);
    if (m_pCurRecord && *m_pCurRecord >= i) --*m_pCurRecord;
    if (release == RecordRelease::kEnvelopeOnly) record->m_pObject = nullptr;
    delete record;
  }
}

}  // namespace

LObjRecord::LObjRecord() {
  if (!m_pRecordArray || !m_pCurRecord) return;
  // The redo branch: everything after the current record.
  if (*m_pCurRecord >= 0) {
    for (int i = m_pRecordArray->GetSize() - 1; i > *m_pCurRecord; --i) {
      LObjRecord* dropped = m_pRecordArray->GetAt(i);
      m_pRecordArray->RemoveAt(i);
      delete dropped;
    }
  }
  while (m_pRecordArray->GetSize() >= kMaxRecords) {
    LObjRecord* oldest = m_pRecordArray->GetAt(0);
    m_pRecordArray->RemoveAt(0);
    delete oldest;
  }
  *m_pCurRecord = m_pRecordArray->Add(this);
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
