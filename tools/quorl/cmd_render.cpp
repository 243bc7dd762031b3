// `quorl render FILE...`: renders design files to PNG pictures.
#include "cli_support.h"
#include "commands.h"
#include "renderer.h"

#include <quorl/design/Design.h>
#include <quorl/persist/load_fault.h>
#include <quorl/platform/whole_file.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorl::cli {
namespace {

namespace fs = std::filesystem;

void PrintHelp() {
  std::printf(
      "usage: quorl render FILE... [-o PATH] [--size WxH] [--scale S] [--origin X,Y]\n"
      "                    [--curves] [--no-regions]\n"
      "\n"
      "Renders each design file, shaded through OpenGL over a white page, into a PNG.\n"
      "\n"
      "  -o PATH        one FILE: the PNG to write; several: the folder to write\n"
      "                 them into (made when missing), each named after its FILE.\n"
      "                 Without -o each PNG goes beside its FILE, as FILE.png with\n"
      "                 the design's extension replaced. Two FILEs that would\n"
      "                 write one picture are refused, and so is a picture that\n"
      "                 would overwrite one of the FILEs.\n"
      "  --size WxH     picture size in pixels (default 800x600, at most %d each)\n"
      "  --scale S      pixels per drawing unit (default: the drawing fits the picture)\n"
      "  --origin X,Y   the drawing point, in whole units, at the top-left corner\n"
      "                 (default: the drawing is centred)\n"
      "  --curves       draw the curves over the regions\n"
      "  --no-regions   leave out the shaded regions\n"
      "\n"
      "Exit status: 0 every file rendered, 1 some failed (each is named), 2 usage.\n",
      kMaxPictureSide);
}

struct Job {
  std::vector<std::string> files;
  std::string output;
  RenderOptions options;
};

// Parses the arguments; 0 when they are usable, else the exit code.
int Parse(int argc, char** argv, Job& job) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (IsHelp(arg)) return PrintHelp(), -1;
    if (arg == "-o" || arg == "--size" || arg == "--scale" || arg == "--origin") {
      if (!hasValue) return UsageError("render", arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "-o") {
        job.output = value;
      } else if (arg == "--size") {
        if (!ParseSize(value, kMaxPictureSide, job.options.width, job.options.height))
          return UsageError("render", "--size takes WIDTHxHEIGHT in pixels, 1 to " +
                                          std::to_string(kMaxPictureSide) + " each, not '" + value + "'");
      } else if (arg == "--scale") {
        double s = 0;
        if (!ParsePositive(value, s)) return UsageError("render", "--scale takes a number above 0, not '" + value + "'");
        job.options.scale = s;
      } else {
        int x = 0, y = 0;
        if (!ParseIntPair(value, x, y)) return UsageError("render", "--origin takes X,Y in whole units, not '" + value + "'");
        job.options.origin = CPoint(x, y);
      }
    } else if (arg == "--curves") {
      job.options.curves = true;
    } else if (arg == "--no-regions") {
      job.options.regions = false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("render", "unknown option '" + arg + "'");
    } else {
      job.files.push_back(arg);
    }
  }
  if (job.files.empty()) return UsageError("render", "name at least one design file");
  return 0;
}

std::string PngFor(const Job& job, const std::string& file) {
  if (job.output.empty()) return fs::path(file).replace_extension(".png").string();
  if (job.files.size() == 1) return job.output;
  return (fs::path(job.output) / fs::path(file).filename().replace_extension(".png")).string();
}

// The input that the picture would overwrite (the same file under another
// spelling, through a link or a hard link), if any.
const std::string* InputAt(const Job& job, const std::string& picture) {
  for (const std::string& file : job.files) {
    std::error_code ec;
    if (fs::equivalent(file, picture, ec)) return &file;
  }
  return nullptr;
}

bool RenderOne(const Job& job, const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  const std::string png = PngFor(job, file);
  std::string error;
  // Checked before the work, so a picture that cannot be written costs no
  // rendering; the save checks again.
  if (!quorl::CanReplaceFile(png.c_str(), &error)) {
    std::fprintf(stderr, "quorl render: %s: cannot write %s: %s\n", file.c_str(), png.c_str(), error.c_str());
    return false;
  }
  quorl::Design design;
  if (!design.Load(file.c_str())) {
    const quorl::LoadFault* fault = quorl::LastLoadFault();
    std::fprintf(stderr, "quorl render: %s: cannot load it: %s\n", file.c_str(),
                 fault ? fault->Describe().c_str() : "it cannot be read");
    return false;
  }
  if (!RenderToPng(design, job.options, png, error)) {
    std::fprintf(stderr, "quorl render: %s: cannot render it: %s\n", file.c_str(), error.c_str());
    return false;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s -> %s  %dx%d  %.2f s\n", file.c_str(), png.c_str(), job.options.width, job.options.height,
              seconds);
  return true;
}

}  // namespace

int RunRender(int argc, char** argv) {
  Job job;
  if (const int code = Parse(argc, argv, job); code != 0) return code < 0 ? kExitOk : code;
  std::map<std::string, std::string> writers;  // picture -> the file that writes it
  for (const std::string& file : job.files) {
    const auto [it, fresh] = writers.emplace(PngFor(job, file), file);
    if (!fresh) return UsageError("render", it->second + " and " + file + " would both write " + it->first);
    if (const std::string* input = InputAt(job, it->first))
      return UsageError("render", "the picture " + it->first + " would overwrite the design file " + *input);
  }
  if (job.files.size() > 1 && !job.output.empty()) {
    std::error_code ec;
    fs::create_directories(job.output, ec);
    if (!fs::is_directory(job.output)) {
      std::fprintf(stderr, "quorl render: cannot make the folder %s: %s\n", job.output.c_str(),
                   fs::exists(job.output) ? "a file of that name is in the way" : ec.message().c_str());
      return kExitFailed;
    }
  }
  ConsoleMessages messages;
  GlSession gl;
  if (!gl.Open(job.options.width, job.options.height)) {
    std::fprintf(stderr, "quorl render: no OpenGL context for a %dx%d picture, nothing rendered\n",
                 job.options.width, job.options.height);
    return kExitFailed;
  }
  int failed = 0;
  for (const std::string& file : job.files) failed += !RenderOne(job, file);
  if (failed > 0 && job.files.size() > 1)
    std::fprintf(stderr, "quorl render: %d of %zu files failed\n", failed, job.files.size());
  return failed ? kExitFailed : kExitOk;
}

}  // namespace quorl::cli
