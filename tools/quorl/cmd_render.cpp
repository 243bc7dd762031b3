// `quorl render FILE...`: renders design files to PNG pictures.
#include "cli_support.h"
#include "commands.h"
#include "renderer.h"

#include <quorl/design/Design.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace quorl::cli {
namespace {

// Renders the named design files to PNG pictures, one per file, all with the same options.
// RunRender parses the arguments, prepares the output plan and opens one GlSession; the session
// has to be open before the first file and stays in scope until the last is done. RenderOne then
// opens a design, hands it to RenderToPng and prints the result, while a ProgressLine of its own
// shows the progress that RenderToPng reports through a callback. Failing to open the session ends
// the run, but a file that fails is only counted.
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
      "A long option's value may also follow an equals sign: --size=640x480.\n"
      "Exit status: 0 every file rendered, 1 some failed (each is named), 2 usage.\n",
      kMaxPictureSide);
}

struct Job {
  // The extension is fixed here, so Parse has no format to settle.
  OutputPlan plan{{}, {}, ".png", "picture"};
  RenderOptions options;
};

// Parses the arguments; 0 when they are usable, else the exit code.
int Parse(int argc, char** argv, Job& job) {
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    // Has to run before the comparisons, because they expect the bare option name: for
    // --size=640x480, arg is compared as --size and the value is 640x480.
    const bool attached = SplitAttachedValue(arg, value);
    if (IsHelp(arg)) return PrintHelp(), -1;
    if (arg == "-o" || arg == "--size" || arg == "--scale" || arg == "--origin") {
      // An attached value leaves the next argument alone, so only the detached form needs one to
      // follow.
      if (!attached && i + 1 >= argc) return UsageError("render", arg + " needs a value");
      if (!attached) value = argv[++i];
      if (arg == "-o") {
        job.plan.output = value;
      } else if (arg == "--size") {
        if (!ParseSize(value, kMaxPictureSide, job.options.width, job.options.height))
          return UsageError("render", "--size takes WIDTHxHEIGHT in pixels, 1 to " +
                                          std::to_string(kMaxPictureSide) + " each, not '" + value +
                                          "'");
      } else if (arg == "--scale") {
        // Read into a local, so the option is set only from an accepted number; otherwise the
        // drawing is fitted to the picture.
        double s = 0;
        if (!ParsePositive(value, s))
          return UsageError("render", "--scale takes a number above 0, not '" + value + "'");
        job.options.scale = s;
      } else {
        // The value was taken from the arguments above, so one such as -10,20 gets here and is not
        // mistaken for an unknown option.
        int x = 0, y = 0;
        if (!ParseIntPair(value, x, y))
          return UsageError("render", "--origin takes X,Y in whole units, not '" + value + "'");
        job.options.origin = CPoint(x, y);
      }
    } else if (attached && (arg == "--curves" || arg == "--no-regions")) {
      // A switch with a value, such as --curves=1, is refused instead of having the value dropped.
      return UsageError("render", arg + " takes no value");
    } else if (arg == "--curves") {
      job.options.curves = true;
    } else if (arg == "--no-regions") {
      job.options.regions = false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("render", "unknown option '" + arg + "'");
    } else {
      job.plan.files.push_back(arg);
    }
  }
  if (job.plan.files.empty()) return UsageError("render", "name at least one design file");
  return 0;
}

// Shows how far a picture is on a terminal, once it has taken longer than
// a second; clears the line when the picture is done.
class ProgressLine {
 public:
  // The clock starts with the object, so the one-second wait and the reported time include loading
  // the design. With stderr redirected, m_terminal is false and no control characters reach the
  // output.
  explicit ProgressLine(const std::string& file)
      : m_file(file),
        m_start(std::chrono::steady_clock::now()),
        m_terminal(isatty(STDERR_FILENO) == 1) {}
  // Covers the ways out of RenderOne that do not call Clear themselves.
  ~ProgressLine() { Clear(); }
  // Copying is ruled out because each copy would try to clear the same terminal line.
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(double done) {
    const int percent = static_cast<int>(done * 100);
    // The fraction is cut to a whole percentage, so 0.427 and 0.429 both give 42 and the second
    // prints nothing. A call that returns here leaves m_percent alone, so the first one after a
    // second has passed can still print.
    if (!m_terminal || percent == m_percent || Seconds() < 1.0) return;
    m_percent = percent;
    m_shown = true;
    // The carriage return makes each update overwrite the last, and the padded width keeps the
    // line's length the same from 0 to 100.
    std::fprintf(stderr, "\rquorl render: %s %3d%%", m_file.c_str(), percent);
    std::fflush(stderr);
  }
  // Takes the line away, so that what is printed next starts clean.
  void Clear() {
    // Returns to the start of the line and erases to its end. Resetting m_shown afterwards makes a
    // second call harmless, as when the destructor follows an explicit Clear.
    if (m_shown) std::fprintf(stderr, "\r\033[K");
    m_shown = false;
  }
  double Seconds() const {
    // A steady clock does not jump when the system time is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }

 private:
  std::string m_file;
  std::chrono::steady_clock::time_point m_start;
  bool m_terminal, m_shown = false;
  // Starts at a value no real percentage has, so that 0 also counts as a change.
  int m_percent = -1;
};

bool RenderOne(const Job& job, const std::string& file) {
  // Created before the design is opened so that its clock covers the whole job.
  ProgressLine progress(file);
  const std::string png = job.plan.For(file);
  quorl::Design design;
  if (!job.plan.Open("render", file, design)) return false;
  std::string error;
  const bool rendered =
      RenderToPng(design, job.options, png, error, [&](double done) { progress.Show(done); });
  // Read before either message is printed; the progress line is then cleared first, since it has
  // no line break and the message would run on from it.
  const double seconds = progress.Seconds();
  progress.Clear();
  if (!rendered) {
    std::fprintf(stderr, "quorl render: %s: cannot render it: %s\n", file.c_str(), error.c_str());
    return false;
  }
  std::printf("%s -> %s  %dx%d  %.2f s\n", file.c_str(), png.c_str(), job.options.width,
              job.options.height, seconds);
  return true;
}

}  // namespace

int RunRender(int argc, char** argv) {
  Job job;
  if (const int code = Parse(argc, argv, job); code != 0) return code < 0 ? kExitOk : code;
  if (const int code = job.plan.Prepare("render"); code != 0) return code;
  ConsoleMessages messages;
  // Declared outside the loop so that one context serves every file.
  GlSession gl;
  const SIZE tile = TileFor(job.options);
  // The context gets the size TileFor returns, while the message names the picture size from the
  // options.
  if (!gl.Open(tile.cx, tile.cy)) {
    std::fprintf(stderr, "quorl render: no OpenGL context for a %dx%d picture, nothing rendered\n",
                 job.options.width, job.options.height);
    return kExitFailed;
  }
  int failed = 0;
  // Each failure adds 1 and the loop goes on, so one bad file does not keep the others from being
  // rendered.
  for (const std::string& file : job.plan.files) failed += !RenderOne(job, file);
  return FinishRun("render", failed, job.plan.files.size());
}

}  // namespace quorl::cli
