// The design document: what it owns, and what it tells the module.
#include <quorl/design/Design.h>

#include <quorl/model/LRecordable.h>
#include <quorl/module/module.h>
#include <quorl/platform/memory.h>

#include <cmath>

namespace quorl {
namespace {

// The design whose parts the module was told last.
const Design* s_toldDesign = nullptr;

// A layer's two memory blocks are its owner's: the design frees them
// before the layer goes.
void free_blocks(LLayer& layer) {
  GlobalFree(layer.m_hData1);
  GlobalFree(layer.m_hData2);
  layer.m_hData1 = layer.m_hData2 = nullptr;
}

}  // namespace

Design::Design() : m_environment(std::make_unique<LEnviroment>()) {}

Design::~Design() {
  // The records go while the objects they belong to are still there.
  ClearUndo();
  if (s_toldDesign == this) {
    AfxTellDllLayerArray(nullptr, nullptr, nullptr);
    AfxTellDllBkgndLayer(nullptr);
    AfxTellDllEnviroment(nullptr);
    s_toldDesign = nullptr;
  }
  if (LFormula::pSizeTable == &m_sizes) LFormula::pSizeTable = nullptr;
  for (auto& layer : m_layers)
    if (layer) free_blocks(*layer);
  if (m_background) free_blocks(*m_background);
}

void Design::SetBackground(std::unique_ptr<LLayer> layer) {
  if (m_background) free_blocks(*m_background);
  m_background = std::move(layer);
  if (s_toldDesign == this) AfxTellDllBkgndLayer(m_background.get());
}

bool Design::SetMillimetresPerUnit(double mm) {
  if (!std::isfinite(mm) || mm <= 0) return false;
  m_millimetresPerUnit = mm;
  return true;
}

void Design::TellModule() {
  m_layerList.RemoveAll();
  for (auto& layer : m_layers) m_layerList.Add(layer.get());
  AfxTellDllLayerArray(&m_layerList, &m_records, &m_curRecord);
  AfxTellDllBkgndLayer(m_background.get());
  AfxTellDllEnviroment(m_environment.get());
  LFormula::pSizeTable = &m_sizes;
  s_toldDesign = this;
}

int Design::Undo() {
  if (m_curRecord < 0 || m_curRecord >= m_records.GetSize()) return 0;
  LObjRecord* record = m_records[m_curRecord];
  if (!record || !record->m_pObject || !record->m_pObject->Restore(record)) return 0;
  --m_curRecord;
  return 1;
}

int Design::Redo() {
  if (m_curRecord + 1 >= m_records.GetSize()) return 0;
  LObjRecord* record = m_records[m_curRecord + 1];
  if (!record || !record->m_pObject || !record->m_pObject->Restore(record)) return 0;
  ++m_curRecord;
  return 1;
}

void Design::ClearUndo() {
  // From the newest down, each taken out of the list before it is deleted.
  for (int i = m_records.GetSize() - 1; i >= 0; --i) {
    LObjRecord* record = m_records[i];
    m_records.RemoveAt(i);
    delete record;
  }
  m_curRecord = -1;
}

void Design::Adopt(Design& loaded) {
  std::swap(m_layers, loaded.m_layers);
  std::swap(m_background, loaded.m_background);
  std::swap(m_environment, loaded.m_environment);
  std::swap(m_sizes, loaded.m_sizes);
  std::swap(m_formulas, loaded.m_formulas);
  std::swap(m_millimetresPerUnit, loaded.m_millimetresPerUnit);
  // What the module was told of this design is gone with the old parts.
  if (s_toldDesign == this) TellModule();
}

}  // namespace quorl
