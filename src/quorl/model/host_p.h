// The host's objects as the library holds them: plain pointers set by the
// AfxTellDll functions (and the window DC by OpenGLInit), null until then,
// never owned.
#pragma once

#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/win32.h>

class LEnviroment;
class LLayer;
class LObjRecord;

namespace quorl::detail {

struct HostContext {
  LLayer* pBkgndLayer = nullptr;
  CTypedPtrArray<CPtrArray, LLayer*>* pLayerArray = nullptr;
  CTypedPtrArray<CPtrArray, LObjRecord*>* pRecordArray = nullptr;
  int* pCurRecord = nullptr;  // index of the current record in *pRecordArray; -1 for none
  LEnviroment* pEnviroment = nullptr;
  // The window device context given to OpenGLInit: layers draw their text
  // blocks on it, so text blocks are measured on it too.
  HDC hWindowDC = nullptr;
};

// The one context of the process.
HostContext& Host();

}  // namespace quorl::detail
