// The design file, through quorl::Design and the library's loaders. What
// loaded is told to the library, repaired, its formulas evaluated, its
// layers drawn and the design saved again, as a host does with a file it
// opened.
#include "fuzz_support.h"

#include <quorl/design/Design.h>

#include <quorl/module/module.h>
#include <quorl/platform/memory.h>

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlfuzz::CleanModule module;
  auto design = std::make_unique<quorl::Design>();
  if (!design->Load(data, size)) return 0;
  design->TellModule();
  CheckSysDBValidate();
  for (LFormula& formula : design->Formulas()) {
    formula.Value(-1, 1);
    formula.GetText();
  }
  for (auto& layer : design->Layers()) quorlfuzz::DrawLayer(*layer);
  if (LLayer* background = design->Background()) quorlfuzz::DrawLayer(*background);
  std::vector<BYTE> bytes;
  design->Save(bytes);
  return 0;
}
