// The lighting environment and its lights.
#include "fuzz_support.h"

#include <quorl/surface/LEnviroment.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlfuzz::CleanModule module;
  LEnviroment env;
  quorlfuzz::LoadAndSave(data, size, env);
  return 0;
}
