// A design: the document that holds a whole drawing. Its layers (each with
// its textures, surfaces, points, curves, regions and text blocks), a
// background layer whose regions are cut out of every region drawn, the
// lighting environment, the size table, the formulas read from it, and the
// physical size of its drawing unit. Stored as one design file
// (docs/design-file.md).
#pragma once

#include <quorl/export.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LObjRecord.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/win32.h>
#include <quorl/sizing/LFormula.h>
#include <quorl/sizing/LSizeTable.h>
#include <quorl/surface/LEnviroment.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quorl {

// What a drawing unit measures when no unit is stored: one millimetre.
constexpr double kDefaultMillimetresPerUnit = 1.0;

// The design document: the parts of a drawing above, owned, with their
// loading and saving as one design file.
class QUORL_API Design {
 public:
  // No layers, no background layer, the default environment, an empty size
  // table, no formulas, the default unit.
  Design();
  // Makes the library forget whatever of this design it was told, and
  // frees the memory blocks of its layers, which are the design's.
  ~Design();
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;

  // Loading: 1 when the whole design loaded, which then replaces what the
  // design held; 0 when it did not, leaving the design as it was (nothing
  // of the damaged file stays built), and quorl::LastLoadFault() names the
  // part, the record, its byte offset in the file and the reason.
  int Load(const char* path);
  // From an open handle, read from its position to its end.
  int Load(HANDLE file);
  int Load(const BYTE* bytes, std::size_t size);

  // Saving: 1 when every byte was stored, else 0 and, when given, *why
  // says what failed in words. A save to a path goes through a temporary
  // file beside the file it replaces (the target of a symbolic link),
  // keeps the replaced file's permissions, and leaves that file as it was
  // when anything fails.
  int Save(const char* path, std::string* why = nullptr);
  int Save(HANDLE file, std::string* why = nullptr);
  int Save(std::vector<BYTE>& bytes, std::string* why = nullptr);

  // The layers in drawing order; the design owns them.
  std::vector<std::unique_ptr<LLayer>>& Layers() { return m_layers; }
  const std::vector<std::unique_ptr<LLayer>>& Layers() const { return m_layers; }
  // The background layer, or null.
  LLayer* Background() const { return m_background.get(); }
  void SetBackground(std::unique_ptr<LLayer> layer);
  LEnviroment& Environment() { return *m_environment; }
  const LEnviroment& Environment() const { return *m_environment; }
  LSizeTable& SizeTable() { return m_sizes; }
  const LSizeTable& SizeTable() const { return m_sizes; }
  std::vector<LFormula>& Formulas() { return m_formulas; }
  const std::vector<LFormula>& Formulas() const { return m_formulas; }

  // The physical length of one drawing unit, in millimetres.
  double MillimetresPerUnit() const { return m_millimetresPerUnit; }
  // False, keeping the unit, unless mm is finite and above 0.
  bool SetMillimetresPerUnit(double mm);

  // Tells the library the layer list, the background layer and the
  // environment (AfxTellDllLayerArray, AfxTellDllBkgndLayer,
  // AfxTellDllEnviroment), and points the formulas at the size table.
  void TellModule();

  // Undo and redo through the undo records TellModule hands the module
  // (LObjRecord joins that list as it is made). Undo restores the current
  // record and moves the current index back by one; Redo moves it forward
  // by one and restores the record there. Records whose Restore exchanges
  // the object's state with the record's (LLayerUndo) serve both ways.
  // 1 when a step was made; 0 when there is none, or the record's object
  // refuses it, and nothing moved.
  int Undo();
  int Redo();
  // The number of steps Undo and Redo can make.
  int UndoSteps() const { return m_curRecord + 1; }
  int RedoSteps() const { return m_records.GetSize() - 1 - m_curRecord; }
  // Deletes every undo record (each lets its object free its data), for
  // when the drawing changed in a way its records cannot follow. The
  // design's destructor does it too.
  void ClearUndo();

 private:
  // Takes the parts of a design just loaded; `loaded` gets the old ones.
  void Adopt(Design& loaded);
  // The design file's bytes; Save(bytes) without its guard against memory
  // running out.
  int Encode(std::vector<BYTE>& bytes, std::string* why);

  std::vector<std::unique_ptr<LLayer>> m_layers;
  std::unique_ptr<LLayer> m_background;
  std::unique_ptr<LEnviroment> m_environment;
  LSizeTable m_sizes;
  std::vector<LFormula> m_formulas;
  double m_millimetresPerUnit = kDefaultMillimetresPerUnit;
  // What TellModule hands the module: the layer list and the undo records.
  CTypedPtrArray<CPtrArray, LLayer*> m_layerList;
  CTypedPtrArray<CPtrArray, LObjRecord*> m_records;
  int m_curRecord = -1;
};

}  // namespace quorl
