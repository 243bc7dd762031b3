// quorl: the command-line host of the library. It builds a sample design,
// renders design files to PNG pictures, exports them as SVG, PDF and DXF,
// shows a design file's records and opens a design in an editor window.
#include "cli_support.h"
#include "commands.h"

#include <cstdio>
#include <string>

namespace {

void PrintHelp() {
  std::printf(
      "usage: quorl COMMAND [ARGUMENTS]\n"
      "\n"
      "Commands:\n"
      "  demo     build a sample design and save it as a design file\n"
      "  render   render design files to PNG pictures\n"
      "  info     show the record structure of a design file\n"
      "  export   write design files as true-scale SVG, PDF or DXF\n"
      "  edit     open a design file in an editor window\n"
      "\n"
      "Run 'quorl COMMAND --help' for a command's arguments, 'quorl --version'\n"
      "for the version.\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorl::cli;
  if (argc < 2) {
    std::fprintf(
        stderr,
        "quorl: name a command (demo, render, info, export or edit); 'quorl --help' lists them\n");
    return kExitUsage;
  }
  const std::string command = argv[1];
  if (IsHelp(command)) return PrintHelp(), kExitOk;
  if (command == "--version") return std::printf("quorl %s\n", QUORL_VERSION_TEXT), kExitOk;
  if (command == "demo") return RunDemo(argc - 2, argv + 2);
  if (command == "render") return RunRender(argc - 2, argv + 2);
  if (command == "info") return RunInfo(argc - 2, argv + 2);
  if (command == "export") return RunExport(argc - 2, argv + 2);
  if (command == "edit") return RunEdit(argc - 2, argv + 2);
  std::fprintf(stderr, "quorl: there is no command '%s'; 'quorl --help' lists them\n",
               command.c_str());
  return kExitUsage;
}
