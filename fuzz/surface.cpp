// A surface grid with its knots and curves.
#include "fuzz_support.h"

#include <quorl/surface/LSurface.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quorlfuzz::FuzzRegisteredObject<LSurface>(data, size);
}
