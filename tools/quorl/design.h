// A design: the document that holds a drawing. Its layers (each with its
// textures, surfaces, points, curves, regions and text blocks), a
// background layer whose regions are cut out of every region drawn, the
// lighting environment, the size table and the formulas read from it.
// Saved as one design file (docs/design-file.md).
#pragma once

#include "design_scan.h"

#include <quorl/model/LLayer.h>
#include <quorl/model/LObjRecord.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/win32.h>
#include <quorl/sizing/LFormula.h>
#include <quorl/sizing/LSizeTable.h>
#include <quorl/surface/LEnviroment.h>

#include <memory>
#include <string>
#include <vector>

namespace quorl::design {

class Design {
 public:
  // No layers, no background layer, the default environment, an empty
  // size table and no formulas.
  Design();
  // Makes the library forget whatever of this design it was told, and
  // frees the memory blocks of its layers, which are the host's.
  ~Design();
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;

  // Tells the library the layer list, the background layer and the
  // environment, and points the formulas at the size table.
  void TellModule();

  // The undo list told to the module and the index of its current record
  // (-1: none), which a host that edits the design moves to undo and redo.
  CTypedPtrArray<CPtrArray, LObjRecord*>& records() { return m_records; }
  int& currentRecord() { return m_curRecord; }

  std::vector<std::unique_ptr<LLayer>> layers;
  std::unique_ptr<LLayer> background;           // may be null
  std::unique_ptr<LEnviroment> environment;     // never null
  LSizeTable sizes;
  std::vector<LFormula> formulas;

 private:
  CTypedPtrArray<CPtrArray, LLayer*> m_layerList;
  CTypedPtrArray<CPtrArray, LObjRecord*> m_records;
  int m_curRecord = -1;
};

// The whole design file in memory; false (with a reason) when a part of
// the design cannot be stored.
bool EncodeDesign(Design& design, std::vector<BYTE>& bytes, std::string& error);
// Writes the design file at path, through a temporary file beside it, so
// that a failed save leaves what was there before.
bool SaveDesign(Design& design, const char* path, std::string& error);

// Reads a design file. On success `design` holds the new design (what it
// held before is deleted); on failure it is left as it was, nothing of the
// damaged file stays built, and `fault` names the step that failed and
// the byte offset of the first damaged record.
bool LoadDesign(const char* path, std::unique_ptr<Design>& design, DesignFault& fault);
// The same from an open handle, read from its current position to its end.
bool LoadDesign(HANDLE file, std::unique_ptr<Design>& design, DesignFault& fault);
// The same from the file's bytes.
bool LoadDesignBytes(const std::vector<BYTE>& bytes, std::unique_ptr<Design>& design, DesignFault& fault);

// The whole content of a file, up to kMaxDesignBytes; false with a fault
// when it cannot be opened or read or is larger.
bool ReadWholeFile(const char* path, std::vector<BYTE>& bytes, DesignFault& fault);

}  // namespace quorl::design
