#include "fuzz_support.h"

#include <quorl/fill/LTexture.h>
#include <quorl/model/LLayer.h>
#include <quorl/module/module.h>
#include <quorl/surface/LSurface.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quorlfuzz {

namespace {

void forget_host() {
  AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  AfxTellDllBkgndLayer(nullptr);
  AfxTellDllEnviroment(nullptr);
}

// Deletes every registered object (each leaves the registry as it goes)
// and tells how many there were.
template <class T>
int delete_registered(LDB<T>& registry) {
  int n = 0;
  while (registry.GetSize() > 0) {
    T* p = registry.GetAt(registry.GetSize() - 1);
    if (p) {
      delete p;
    } else {
      registry.RemoveAt(registry.GetSize() - 1);
    }
    ++n;
  }
  return n;
}

}  // namespace

CleanModule::CleanModule() : m_previous(quorl::SetMessageHandler(this)) {
  forget_host();
  // An earlier execution that aborted part way never reached its clean-up.
  delete_registered(LLayer::DBTexture);
  delete_registered(LLayer::DBSurface);
}

CleanModule::~CleanModule() {
  const int textures = delete_registered(LLayer::DBTexture);
  const int surfaces = delete_registered(LLayer::DBSurface);
  forget_host();
  quorl::SetMessageHandler(m_previous);
  if (textures || surfaces) {
    std::fprintf(stderr, "left registered after their owner was deleted: %d textures, %d surfaces\n",
                 textures, surfaces);
    std::abort();
  }
}

int CleanModule::Show(const char*, const char*, UINT type) { return quorl::DefaultButton(type); }

void CleanModule::Beep(UINT) {}

MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size)
    : m_h(quorl::CreateMemoryFile(std::vector<BYTE>(data, data + size))) {}

MemoryFile::~MemoryFile() { CloseHandle(m_h); }

}  // namespace quorlfuzz
