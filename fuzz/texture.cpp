// A texture and its dyes. No OpenGL context is current, so a dye's image
// is read and kept but compiled into no display list.
#include "fuzz_support.h"

#include <quorl/fill/LTexture.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quorlfuzz::FuzzRegisteredObject<LTexture>(data, size);
}
