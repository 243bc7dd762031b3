// A size table in its archive form.
#include "fuzz_support.h"

#include <quorl/platform/CArchive.h>
#include <quorl/sizing/LSizeTable.h>

// Loads a table from the input through one archive, then stores what it now holds through a
// second, so each input exercises both directions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlfuzz::CleanModule module;
  LSizeTable table;
  {
    quorlfuzz::MemoryFile in(data, size);
    CArchive ar(in.handle(), CArchive::load);
    ar >> table;
  }
  {
    quorlfuzz::MemoryFile out;
    CArchive ar(out.handle(), CArchive::store);
    ar << table;
    ar.Close();
  }
  return 0;
}
