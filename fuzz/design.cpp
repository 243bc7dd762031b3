// The design file of the command-line host: every section through the
// library's loaders. What loaded is told to the library, repaired, its
// formulas evaluated, its layers drawn and the design encoded again, as the
// host's commands do with a file they opened.
#include "fuzz_support.h"

#include <design.h>

#include <quorl/module/module.h>
#include <quorl/platform/memory.h>

#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlfuzz::CleanModule module;
  std::unique_ptr<quorl::design::Design> design;
  quorl::design::DesignFault fault;
  if (!quorl::design::LoadDesignBytes(std::vector<BYTE>(data, data + size), design, fault)) return 0;
  design->TellModule();
  CheckSysDBValidate();
  for (LFormula& formula : design->formulas) {
    formula.Value(-1, 1);
    formula.GetText();
  }
  for (auto& layer : design->layers) quorlfuzz::DrawLayer(*layer);
  if (design->background) quorlfuzz::DrawLayer(*design->background);
  std::vector<BYTE> bytes;
  std::string error;
  quorl::design::EncodeDesign(*design, bytes, error);
  return 0;
}
