// The host references and the lookup of a layer in the host's list.
#include <quorl/module/module.h>

#include <quorl/model/host_p.h>

using quorl::detail::Host;

// Setters keep the host's pointers in the one process-wide HostContext, and GetLayerIndex reads
// the layer list from there at each call.
void AfxTellDllBkgndLayer(LLayer* pLayer) { Host().pBkgndLayer = pLayer; }

// Only the addresses are kept, so both lists and the index must outlive their use here.
void AfxTellDllLayerArray(CTypedPtrArray<CPtrArray, LLayer*>* pLayers,
                          CTypedPtrArray<CPtrArray, LObjRecord*>* pRecords, int* pCurRecord) {
  Host().pLayerArray = pLayers;
  Host().pRecordArray = pRecords;
  Host().pCurRecord = pCurRecord;
}

void AfxTellDllEnviroment(LEnviroment* pEnv) { Host().pEnviroment = pEnv; }

DWORD GetLayerIndex(LLayer* pLayer) {
  const auto* layers = Host().pLayerArray;
  if (!layers) return 0xFFFFFFFF;
  // A null pLayer matches the first null slot, if the list has one.
  for (int i = 0; i < layers->GetSize(); ++i)
    if (layers->GetAt(i) == pLayer) return static_cast<DWORD>(i);
  return 0xFFFFFFFF;
}
