// The plain layer stream.
#include "layer_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quorlfuzz::FuzzLayerStream(data, size, &LLayer::LoadFromFile);
}
