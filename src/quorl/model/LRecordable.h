// LRecordable: an object that takes part in undo. It writes its state into
// a record (BackUp), takes it back (Restore) and frees the data block it put
// into a record (OnReleaseRecord). The records live in the host's undo list.
#pragma once

#include <quorl/export.h>

class LObjRecord;

class QUORL_API LRecordable {
 public:
  LRecordable() = default;
  // A copy is a new object: it has none of the original's records.
  LRecordable(const LRecordable&) {}
  LRecordable& operator=(const LRecordable&) { return *this; }
  // Takes every record of this object out of the host's list and deletes
  // the envelopes without calling back into the dying object; the current
  // index moves down with each record removed at or below it.
  virtual ~LRecordable();

  // Fills pRecord (its kind, this object and a data block of its own); 1 on
  // success, 0 when there is nothing to record.
  virtual int BackUp(LObjRecord* pRecord) = 0;
  // Brings the object back to the state in pRecord's data block; 1 on success.
  virtual int Restore(LObjRecord* pRecord) = 0;
  // Frees pRecord's data block.
  virtual void OnReleaseRecord(LObjRecord* pRecord) = 0;

 protected:
  // The base destructor cannot free the data blocks: by then the derived
  // object is gone. A derived destructor that owns data in its records
  // calls this first: it takes this object's records out of the host's
  // list, frees each data block through OnReleaseRecord and deletes the
  // envelope, moving the current index as the destructor does.
  void ReleaseRecords();
};
