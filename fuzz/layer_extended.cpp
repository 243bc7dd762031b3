// The extended layer stream, which carries the layer's textures and surfaces.
#include "layer_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quorlfuzz::FuzzLayerStream(data, size, &LLayer::LoadFromFileEx);
}
