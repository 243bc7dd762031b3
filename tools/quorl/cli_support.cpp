/*
 * Turns option text and a list of input files into checked values and output paths, and reports
 * trouble on standard error. An output plan is used in order: Prepare once for the whole run, then
 * Open for each file before the work on it. Both take the path from For, so they agree on where an
 * output goes. The parsers only return false, which leaves the wording of the error to the caller.
 * The two classes at the end tie a temporary folder and the installed message handler to an
 * object's life.
 */
#include "cli_support.h"

#include <quorl/persist/load_fault.h>
#include <quorl/platform/whole_file.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace quorl::cli {
namespace {

// The whole text must be a decimal number: strtol stops at the first character it cannot use, so
// "12a" leaves end at the 'a' and fails. errno is cleared first because strtol sets it on overflow
// but does not reset it on success.
bool ParseInt(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

namespace fs = std::filesystem;

// The input that the output would overwrite (the same file under another
// spelling, through a link or a hard link, or a name the output is about
// to take), if any.
const std::string* input_at(const std::vector<std::string>& files, const std::string& output) {
  for (const std::string& file : files) {
    std::error_code ec, ec2;
    // Finds links and hard links, but no match when the output does not exist yet. The comparison
    // below covers that: it resolves the part of each path that exists and compares the rest by
    // name.
    if (fs::equivalent(file, output, ec)) return &file;
    const fs::path a = fs::weakly_canonical(file, ec), b = fs::weakly_canonical(output, ec2);
    if (!ec && !ec2 && a == b) return &file;
  }
  return nullptr;
}

}  // namespace

// With extension ".png", "in/front.quorl" gives "in/front.png" when output is empty. With output
// "out" it gives "out" for a single file and "out/front.png" for several.
std::string OutputPlan::For(const std::string& file) const {
  if (output.empty()) return fs::path(file).replace_extension(extension).string();
  if (files.size() == 1) return output;
  return (fs::path(output) / fs::path(file).filename().replace_extension(extension)).string();
}

int OutputPlan::Prepare(const char* command) const {
  std::map<std::string, std::string> writers;  // output -> the file that writes it
  for (const std::string& file : files) {
    // emplace keeps the first writer, so in/a.quorl and old/a.quorl, both bound for out/a.png, are
    // reported as a pair.
    const auto [it, fresh] = writers.emplace(For(file), file);
    if (!fresh)
      return UsageError(command, it->second + " and " + file + " would both write " + it->first);
    if (const std::string* input = input_at(files, it->first))
      return UsageError(command, std::string("the ") + noun + " " + it->first +
                                     " would overwrite the design file " + *input);
  }
  if (files.size() > 1 && !output.empty()) {
    std::error_code ec;
    // Reached only after every output has passed, so a refused run makes no folder.
    // create_directories also returns false for a folder that is already there, hence the separate
    // is_directory test.
    fs::create_directories(output, ec);
    if (!fs::is_directory(output)) {
      std::fprintf(stderr, "quorl %s: cannot make the folder %s: %s\n", command, output.c_str(),
                   fs::exists(output) ? "a file of that name is in the way" : ec.message().c_str());
      return kExitFailed;
    }
  }
  return 0;
}

bool OutputPlan::Open(const char* command, const std::string& file, quorl::Design& design) const {
  const std::string out = For(file);
  std::string error;
  if (!quorl::CanReplaceFile(out.c_str(), &error)) {
    std::fprintf(stderr, "quorl %s: %s: cannot write %s: %s\n", command, file.c_str(), out.c_str(),
                 error.c_str());
    return false;
  }
  if (!design.Load(file.c_str())) {
    const quorl::LoadFault* fault = quorl::LastLoadFault();
    std::fprintf(stderr, "quorl %s: %s: cannot load it: %s\n", command, file.c_str(),
                 fault ? fault->Describe().c_str() : "it cannot be read");
    return false;
  }
  return true;
}

int FinishRun(const char* command, int failed, std::size_t files) {
  if (failed > 0 && files > 1)
    std::fprintf(stderr, "quorl %s: %d of %zu files failed\n", command, failed, files);
  return failed ? kExitFailed : kExitOk;
}

int UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "quorl %s: %s\nRun 'quorl %s --help' for how to use it.\n", command,
               message.c_str(), command);
  return kExitUsage;
}

bool IsHelp(const std::string& arg) { return arg == "-h" || arg == "--help"; }

bool SplitAttachedValue(std::string& arg, std::string& value) {
  const std::size_t equals = arg.find('=');
  // "--size=800x600" splits at index 6 into "--size" and "800x600". Only the first '=' counts, so
  // a value may contain more of them.
  if (arg.compare(0, 2, "--") != 0 || equals == std::string::npos) return false;
  value = arg.substr(equals + 1);
  arg.erase(equals);
  return true;
}

bool ParseSize(const std::string& text, int max, int& width, int& height) {
  const std::size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
    return false;
  // The range is checked while the values are still long, before the casts to int. On failure
  // width and height keep what they held.
  if (w < 1 || h < 1 || w > max || h > max) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ParsePositive(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // isfinite is needed because strtod accepts "inf" and "nan" and turns an overflowing number into
  // infinity.
  if (*end != '\0' || !std::isfinite(v) || v <= 0) return false;
  value = v;
  return true;
}

bool ParseIntPair(const std::string& text, int& x, int& y) {
  const std::size_t comma = text.find(',');
  long a = 0, b = 0;
  if (comma == std::string::npos || !ParseInt(text.substr(0, comma), a) ||
      !ParseInt(text.substr(comma + 1), b))
    return false;
  constexpr long kLimit = 1L << 30;
  if (a < -kLimit || a > kLimit || b < -kLimit || b > kLimit) return false;
  x = static_cast<int>(a);
  y = static_cast<int>(b);
  return true;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs a writable string, and pattern holds the real
  // name afterwards.
  if (mkdtemp(pattern.data())) m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

ConsoleMessages::ConsoleMessages() : m_previous(quorl::SetMessageHandler(this)) {}

ConsoleMessages::~ConsoleMessages() { quorl::SetMessageHandler(m_previous); }

int ConsoleMessages::Show(const char* text, const char* caption, UINT type) {
  if (caption && *caption)
    std::fprintf(stderr, "quorl: the library says (%s): %s\n", caption, text);
  else
    std::fprintf(stderr, "quorl: the library says: %s\n", text);
  // Nobody is asked: the library gets the box's default answer at once, so a command never waits
  // here.
  return quorl::DefaultButton(type);
}

void ConsoleMessages::Beep(UINT) {}

}  // namespace quorl::cli
