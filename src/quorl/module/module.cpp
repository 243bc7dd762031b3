// The host references and the lookup of a layer in the host's list.
#include <quorl/module/module.h>

#include <quorl/module/host_p.h>

namespace quorl::detail {

LLayer* m_pBkgndLayer = nullptr;
CTypedPtrArray<CPtrArray, LLayer*>* m_pLayerArray = nullptr;
CTypedPtrArray<CPtrArray, LObjRecord*>* m_pRecordArray = nullptr;
int* m_pCurRecord = nullptr;
LEnviroment* m_pEnviroment = nullptr;

}  // namespace quorl::detail

using namespace quorl::detail;

void AfxTellDllBkgndLayer(LLayer* pLayer) { m_pBkgndLayer = pLayer; }

void AfxTellDllLayerArray(CTypedPtrArray<CPtrArray, LLayer*>* pLayers,
                          CTypedPtrArray<CPtrArray, LObjRecord*>* pRecords, int* pCurRecord) {
  m_pLayerArray = pLayers;
  m_pRecordArray = pRecords;
  m_pCurRecord = pCurRecord;
}

void AfxTellDllEnviroment(LEnviroment* pEnv) { m_pEnviroment = pEnv; }

DWORD GetLayerIndex(LLayer* pLayer) {
  if (!m_pLayerArray) return 0xFFFFFFFF;
  for (int i = 0; i < m_pLayerArray->GetSize(); ++i)
    if (m_pLayerArray->GetAt(i) == pLayer) return static_cast<DWORD>(i);
  return 0xFFFFFFFF;
}
