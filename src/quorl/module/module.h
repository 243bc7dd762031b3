// The module frame: the host tells the library where its layer list, its
// undo list, its background layer and its lighting environment are; the
// library finds layers in that list and repairs broken references across
// all the layers. The library never owns what the host tells it.
//
// Start-up: the library has no registration step of its own. Loading it
// constructs its process-wide objects (the texture and surface registries,
// empty) and nothing else, and none of that can fail; a library that cannot
// be loaded at all (a missing dependency) fails in the dynamic loader, so
// the host sees its dlopen or its start fail, never a half-started library.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/win32.h>

class LEnviroment;
class LLayer;
class LObjRecord;

// Each stores a plain pointer; null tells the library to forget the object.
QUORL_API void AfxTellDllBkgndLayer(LLayer* pLayer);
QUORL_API void AfxTellDllLayerArray(CTypedPtrArray<CPtrArray, LLayer*>* pLayers,
                                    CTypedPtrArray<CPtrArray, LObjRecord*>* pRecords,
                                    int* pCurRecord);
QUORL_API void AfxTellDllEnviroment(LEnviroment* pEnv);

// Position of pLayer in the host's layer list (first match, by address), or
// 0xFFFFFFFF when it is not listed or no list has been told.
QUORL_API DWORD GetLayerIndex(LLayer* pLayer);

// Walks every told layer and repairs what is broken, one message box per
// repair, in the order the repairs happen: a curve whose end point is
// missing from its layer's points, or is null; a region whose texture is
// missing from the texture registry, or is null. Always 1.
QUORL_API int CheckSysDBValidate();
