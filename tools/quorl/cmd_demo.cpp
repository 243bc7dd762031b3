// `quorl demo [-o FILE]`: builds the sample design, saves it and says what
// it made.
#include "cli_support.h"
#include "commands.h"
#include "renderer.h"
#include "sample.h"

#include <quorl/design/Design.h>
#include <quorl/persist/load_fault.h>
#include <quorl/platform/whole_file.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quorl::cli {
namespace {

constexpr const char* kDefaultFile = "sample.quorl";

void PrintHelp() {
  std::printf(
      "usage: quorl demo [-o FILE] [--force]\n"
      "\n"
      "Builds a sample design, the front panel of a shirt that uses every part of\n"
      "the drawing model, and saves it as a design file (default: %s).\n"
      "It then prints what it made and the size chart's formulas in cm and inches.\n"
      "\n"
      "  -o FILE   where to save the design; a file there that is not a design\n"
      "            is kept unless --force is given\n"
      "  --force   replace FILE even when it is not a design\n",
      kDefaultFile);
}

// Whether the file at path is there and is not a design file (a design,
// even a damaged one, is the demo's to replace).
bool HoldsSomethingElse(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  quorl::Design existing;
  if (existing.Load(path.c_str())) return false;
  const quorl::LoadFault* fault = quorl::LastLoadFault();
  return fault && fault->part == "header" && fault->offset == 0;
}

// The size chart's formulas in cm and inches, one line each. Evaluating
// them leaves each formula's value for the current size in the design.
std::vector<std::string> FormulaLines(quorl::Design& design) {
  std::vector<std::string> lines;
  LFormula::pSizeTable = &design.SizeTable();
  for (LFormula& f : design.Formulas()) {
    f.Value(-1, 0);  // the current size's value, which the text shows
    std::string line = std::string("formula ") + f.GetText() + "\n ";
    for (int g = 0; g < design.SizeTable().GetGroupNum(); ++g) {
      const LData cm = f.Value(g, 0);
      const std::string text = cm.GetData();  // GetData's buffer is shared: copy before the next
      const LData inch(cm.m_dValue, LData::kInch);
      line += std::string("  ") + design.SizeTable().GetGroupName(g) + " " + text + " = " +
              inch.GetData();
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int RunDemo(int argc, char** argv) {
  std::string path = kDefaultFile;
  bool force = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsHelp(arg)) return PrintHelp(), kExitOk;
    if (arg == "--force")
      force = true;
    else if (arg == "-o" && i + 1 < argc)
      path = argv[++i];
    else if (arg == "-o")
      return UsageError("demo", "-o needs a file name");
    else
      return UsageError("demo", "unexpected argument '" + arg + "'");
  }
  std::string error;
  if (!quorl::CanReplaceFile(path.c_str(), &error)) {
    std::fprintf(stderr, "quorl demo: cannot write %s: %s\n", path.c_str(), error.c_str());
    return kExitFailed;
  }
  if (!force && HoldsSomethingElse(path))
    return UsageError("demo", path + " is not a design file; --force replaces it");
  ConsoleMessages messages;
  GlSession gl;
  if (!gl.Open(64, 64)) {
    std::fprintf(stderr, "quorl demo: no OpenGL context, so the pattern dyes cannot be prepared\n");
    return kExitFailed;
  }
  ScratchFolder scratch("quorl-demo");  // for the pattern images
  if (scratch.path().empty()) {
    std::fprintf(stderr, "quorl demo: cannot make a temporary folder for the pattern images\n");
    return kExitFailed;
  }
  quorl::Design design;
  std::vector<std::string> made;
  if (!BuildSample(design, scratch.path().string(), made, error)) {
    std::fprintf(stderr, "quorl demo: %s\n", error.c_str());
    return kExitFailed;
  }
  const std::vector<std::string> formulas = FormulaLines(design);
  if (!design.Save(path.c_str(), &error)) {
    std::fprintf(stderr, "quorl demo: cannot save %s: %s\n", path.c_str(), error.c_str());
    return kExitFailed;
  }
  // Said only once the design is saved: the listing tells what the file holds.
  for (const std::string& line : made) std::printf("%s\n", line.c_str());
  for (const std::string& line : formulas) std::printf("%s\n", line.c_str());
  std::printf("saved %s\n", path.c_str());
  return kExitOk;
}

}  // namespace quorl::cli
