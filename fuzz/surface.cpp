// A surface grid with its knots and curves.
#include "fuzz_support.h"

#include <quorl/surface/LSurface.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlfuzz::CleanModule module;
  auto* surface = new LSurface(nullptr);
  {
    quorlfuzz::MemoryFile in(data, size);
    surface->LoadFromFile(in.handle());
  }
  {
    quorlfuzz::MemoryFile out;
    surface->SaveToFile(out.handle(), 1, 2);
  }
  delete surface;
  return 0;
}
