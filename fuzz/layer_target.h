// The two layer-stream targets: a layer loaded from the input into a fresh
// layer, then what a host does with a file it opened: it has the library
// repair the layer's references, builds the regions, hit-tests, and saves
// the layer again, and draws it; then the host's clean-up.
#pragma once

#include "fuzz_support.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/module/module.h>
#include <quorl/platform/memory.h>

namespace quorlfuzz {

template <class Load>
int FuzzLayerStream(const std::uint8_t* data, std::size_t size, Load load) {
  CleanModule module;
  auto* layer = new LLayer();
  {
    MemoryFile in(data, size);
    (layer->*load)(in.handle());
  }
  CTypedPtrArray<CPtrArray, LLayer*> layers;
  layers.Add(layer);
  AfxTellDllLayerArray(&layers, nullptr, nullptr);
  CheckSysDBValidate();
  for (int i = 0; i < layer->m_aRgns.GetSize(); ++i)
    if (LRgn* r = layer->m_aRgns.GetAt(i)) r->Build();
  const LPoint probe(10, 10, 0);
  layer->IsOnPoint(probe, 5);
  layer->IsOnLine(probe, 5);
  layer->IsOnRgn(probe, 0xFFFFFFFF);
  DrawLayer(*layer);
  {
    MemoryFile out;
    layer->SaveToFile(out.handle(), 1, 2);
    layer->SaveToFileEx(out.handle(), 1, 2);
  }
  // The layer's two memory blocks are the host's to free.
  GlobalFree(layer->m_hData1);
  GlobalFree(layer->m_hData2);
  AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  delete layer;
  return 0;
}

}  // namespace quorlfuzz
