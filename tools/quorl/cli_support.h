// What every command of the tool shares: exit codes, plain-worded usage
// errors, the parsing of option values, and the library's message boxes
// shown on standard error.
#pragma once

#include <quorl/design/Design.h>
#include <quorl/platform/messages.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorl::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Prints "quorl <command>: <message>" and a pointer to the command's help
// on standard error; returns kExitUsage.
int UsageError(const char* command, const std::string& message);

// True for "-h" and "--help".
bool IsHelp(const std::string& arg);

// "--name=value" as "--name" with an attached value: true when arg has one,
// and then arg is cut back to the option's name.
bool SplitAttachedValue(std::string& arg, std::string& value);

// "800x600" (both at least 1 and at most `max`).
bool ParseSize(const std::string& text, int max, int& width, int& height);
// A finite number greater than 0.
bool ParsePositive(const std::string& text, double& value);
// "X,Y" of two whole numbers.
bool ParseIntPair(const std::string& text, int& x, int& y);

// Where a command writes what it makes of each input file: without -o
// beside the file with `extension` for its own; with one file, the -o path
// itself; with several, into the -o folder under each file's name.
struct OutputPlan {
  std::vector<std::string> files;
  std::string output;     // the -o value, or empty
  std::string extension;  // ".png", ".svg", ...
  const char* noun;       // what is written: "picture", "export"

  std::string For(const std::string& file) const;
  // Refuses (a usage error) two files that would write one output and an
  // output that is one of the files (under another spelling, through a
  // link or a hard link); makes the folder for several files.
  // 0 when the outputs can be written, else the exit code.
  int Prepare(const char* command) const;
  // Before the work on one file: whether its output can be written
  // (checked first, so an output that cannot be written costs no work;
  // the write checks again) and the design read from it. False after
  // saying why on standard error.
  bool Open(const char* command, const std::string& file, quorl::Design& design) const;
};

// The exit code of a run over several files, saying how many failed.
int FinishRun(const char* command, int failed, std::size_t files);

// A fresh folder of its own under the system's temporary folder, removed
// with everything in it when the object goes.
class ScratchFolder {
 public:
  // prefix: the start of the folder's name.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Empty when no folder could be made.
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// The library's message boxes as lines on standard error, installed for
// the object's life.
class ConsoleMessages : public quorl::MessageHandler {
 public:
  ConsoleMessages();
  ~ConsoleMessages() override;
  ConsoleMessages(const ConsoleMessages&) = delete;
  ConsoleMessages& operator=(const ConsoleMessages&) = delete;
  int Show(const char* text, const char* caption, UINT type) override;
  void Beep(UINT type) override;

 private:
  quorl::MessageHandler* m_previous;
};

}  // namespace quorl::cli
