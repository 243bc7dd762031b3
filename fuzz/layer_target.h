// The two layer-stream targets: a layer loaded from the input into a fresh
// layer, its regions built and the layer saved again, as a host opening a
// file and drawing and storing it would; then the host's clean-up.
#pragma once

#include "fuzz_support.h"

#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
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
  for (int i = 0; i < layer->m_aRgns.GetSize(); ++i)
    if (LRgn* r = layer->m_aRgns.GetAt(i)) r->Build();
  {
    MemoryFile out;
    layer->SaveToFile(out.handle(), 1, 2);
    layer->SaveToFileEx(out.handle(), 1, 2);
  }
  // The layer's two memory blocks are the host's to free.
  GlobalFree(layer->m_hData1);
  GlobalFree(layer->m_hData2);
  delete layer;
  return 0;
}

}  // namespace quorlfuzz
