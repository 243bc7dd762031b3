// The host's objects as the library holds them: plain pointers set by the
// AfxTellDll functions, null until then, never owned.
#pragma once

#include <quorl/platform/CPtrArray.h>

class LEnviroment;
class LLayer;
class LObjRecord;

namespace quorl::detail {

extern LLayer* m_pBkgndLayer;
extern CTypedPtrArray<CPtrArray, LLayer*>* m_pLayerArray;
extern CTypedPtrArray<CPtrArray, LObjRecord*>* m_pRecordArray;
// Index of the current record in *m_pRecordArray; -1 for none.
extern int* m_pCurRecord;
extern LEnviroment* m_pEnviroment;

}  // namespace quorl::detail
