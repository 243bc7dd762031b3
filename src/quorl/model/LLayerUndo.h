// LLayerUndo: the shape of one layer's drawing taking part in undo: the
// positions of its points and the style and handles of its curves. A host
// backs it up into a record before it moves points or handles; restoring
// that record exchanges the layer's shape with the record's, so the same
// record serves undo and then redo.
#pragma once

#include <quorl/export.h>
#include <quorl/model/LRecordable.h>
#include <quorl/platform/win32.h>

class LLayer;

class QUORL_API LLayerUndo : public LRecordable {
 public:
  // Kind word of the records it writes.
  static constexpr DWORD kRecordKind = 50;

  // The layer stays the host's; it must outlive this object's records.
  explicit LLayerUndo(LLayer* pLayer);
  // Frees the data blocks of its records and takes them out of the list.
  ~LLayerUndo() override;
  LLayerUndo(const LLayerUndo&) = delete;
  LLayerUndo& operator=(const LLayerUndo&) = delete;

  // The layer whose shape this object records.
  LLayer* GetLayer() const { return m_pLayer; }

  // Stores the layer's shape in pRecord (a record of ours backed up again
  // gets the present shape instead). 0 without a record or a layer.
  int BackUp(LObjRecord* pRecord) override;
  // Exchanges the layer's shape with the record's: the layer takes the
  // shape stored there, the record keeps the shape the layer had, so that
  // restoring it again goes forward. The regions bordered by a curve whose
  // shape changed are marked dirty and rebuilt. 0, with nothing changed,
  // when the record is not one of ours or the layer no longer has the
  // points and curves it had when the record was made.
  int Restore(LObjRecord* pRecord) override;
  void OnReleaseRecord(LObjRecord* pRecord) override;

 private:
  LLayer* m_pLayer;
};
