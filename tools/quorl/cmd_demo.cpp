// `quorl demo [-o FILE]`: builds the sample design, saves it and says what
// it made.
#include "cli_support.h"
#include "commands.h"
#include "renderer.h"
#include "sample.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorl::cli {
namespace {

constexpr const char* kDefaultFile = "sample.quorl";

void PrintHelp() {
  std::printf(
      "usage: quorl demo [-o FILE]\n"
      "\n"
      "Builds a sample design, the front panel of a shirt that uses every part of\n"
      "the drawing model, and saves it as a design file (default: %s).\n"
      "It then prints what it made and the size chart's formulas in cm and inches.\n"
      "\n"
      "  -o FILE   where to save the design\n",
      kDefaultFile);
}

// A folder of its own for the pattern images, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorl-demo-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

void PrintFormulas(quorl::design::Design& design) {
  LFormula::pSizeTable = &design.sizes;
  for (LFormula& f : design.formulas) {
    f.Value(-1, 0);  // the current size's value, which the text shows
    std::printf("formula %s\n ", f.GetText());
    for (int g = 0; g < design.sizes.GetGroupNum(); ++g) {
      const LData cm = f.Value(g, 0);
      std::string text = cm.GetData();  // GetData's buffer is shared: copy before the next
      const LData inch(cm.m_dValue, LData::kInch);
      std::printf("  %s %s = %s", design.sizes.GetGroupName(g), text.c_str(), inch.GetData());
    }
    std::printf("\n");
  }
}

}  // namespace

int RunDemo(int argc, char** argv) {
  std::string path = kDefaultFile;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsHelp(arg)) return PrintHelp(), kExitOk;
    if (arg == "-o" && i + 1 < argc)
      path = argv[++i];
    else if (arg == "-o")
      return UsageError("demo", "-o needs a file name");
    else
      return UsageError("demo", "unexpected argument '" + arg + "'");
  }
  ConsoleMessages messages;
  GlSession gl;
  if (!gl.Open(64, 64)) {
    std::fprintf(stderr, "quorl demo: no OpenGL context, so the pattern dyes cannot be prepared\n");
    return kExitFailed;
  }
  ScratchFolder scratch;
  if (scratch.path().empty()) {
    std::fprintf(stderr, "quorl demo: cannot make a temporary folder for the pattern images\n");
    return kExitFailed;
  }
  quorl::design::Design design;
  std::vector<std::string> made;
  std::string error;
  if (!BuildSample(design, scratch.path(), made, error)) {
    std::fprintf(stderr, "quorl demo: %s\n", error.c_str());
    return kExitFailed;
  }
  for (const std::string& line : made) std::printf("%s\n", line.c_str());
  PrintFormulas(design);
  if (!quorl::design::SaveDesign(design, path.c_str(), error)) {
    std::fprintf(stderr, "quorl demo: %s\n", error.c_str());
    return kExitFailed;
  }
  std::printf("saved %s\n", path.c_str());
  return kExitOk;
}

}  // namespace quorl::cli
