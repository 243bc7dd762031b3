// What every fuzz target shares: a clean module for each execution, the
// input as an in-memory file, and the check that an execution leaves no
// texture or surface registered behind it.
//
// Each target defines LLVMFuzzerTestOneInput. The same entry function runs
// under libFuzzer (QUORL_BUILD_FUZZ) and under the replay driver of the
// test suite (replay_main.cpp), which feeds it the seed corpus and the
// committed regression inputs.
#pragma once

#include <quorl/platform/file.h>
#include <quorl/platform/messages.h>

#include <cstddef>
#include <cstdint>

class LLayer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quorlfuzz {

// For the length of one execution: no host layer list, background layer or
// environment is told to the library, message boxes are answered silently,
// and the texture and surface registries start empty. On leaving, whatever
// is still registered was left behind by the code under test once its
// owner let go: that is reported and the execution aborts, so the finding
// reproduces from the input alone.
class CleanModule : public quorl::MessageHandler {
 public:
  CleanModule();
  ~CleanModule() override;
  CleanModule(const CleanModule&) = delete;
  CleanModule& operator=(const CleanModule&) = delete;

  int Show(const char* text, const char* caption, UINT type) override;
  void Beep(UINT type) override;

 private:
  quorl::MessageHandler* m_previous;
};

// An in-memory file, closed when the scope ends: the input, positioned at
// its start, or an empty one to write back what was loaded (a loaded
// object must also save without harm).
class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data = nullptr, std::size_t size = 0);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  HANDLE handle() const { return m_h; }

 private:
  HANDLE m_h;
};

// Draws the layer as a host shows it, into a tiny picture so that an
// execution stays fast: on the software device context (its curves,
// region borders and selection marks, region fabrics, text blocks) and
// shaded through LLayer::DrawOpenGL composed over a memory DC. The OpenGL
// contexts are made once per process.
void DrawLayer(LLayer& layer);

// Loads the object from the input, then saves it again: a loaded object,
// whatever the input held, must also store without harm.
template <class T>
void LoadAndSave(const std::uint8_t* data, std::size_t size, T& object) {
  {
    MemoryFile in(data, size);
    object.LoadFromFile(in.handle());
  }
  MemoryFile out;
  object.SaveToFile(out.handle(), 1, 2);
}

// A texture or a surface: made without a region (it registers itself),
// loaded and saved, then deleted, which leaves the registry clean.
template <class T>
int FuzzRegisteredObject(const std::uint8_t* data, std::size_t size) {
  CleanModule module;
  auto* object = new T(nullptr);
  LoadAndSave(data, size, *object);
  delete object;
  return 0;
}

}  // namespace quorlfuzz
