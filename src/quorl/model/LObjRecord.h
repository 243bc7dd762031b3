// LObjRecord: one entry of the host's undo list. A new record joins the
// list at once as its current record: the redo branch after the current
// record is cut off and the list keeps at most ten records. Deleting a
// record lets its object free the record's data block.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

class LRecordable;

class QUORL_API LObjRecord {
 public:
  // Registers the record in the host's list. Without a told list the
  // record stays outside any list and belongs to whoever created it.
  LObjRecord();
  LObjRecord(const LObjRecord&) = delete;
  ~LObjRecord();
  // Copies the three fields; the receiver keeps its place in the list.
  LObjRecord& operator=(const LObjRecord& r);

  DWORD m_nKind = 0;                 // kind of the recorded state, chosen by the object
  LRecordable* m_pObject = nullptr;  // the object the record belongs to
  void* m_pData = nullptr;           // the object's data block; freed by the object
};
