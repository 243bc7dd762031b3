#include "cli_support.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorl::cli {
namespace {

bool ParseInt(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

}  // namespace

int UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "quorl %s: %s\nRun 'quorl %s --help' for how to use it.\n", command, message.c_str(),
               command);
  return kExitUsage;
}

bool IsHelp(const std::string& arg) { return arg == "-h" || arg == "--help"; }

bool ParseSize(const std::string& text, int max, int& width, int& height) {
  const std::size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > max || h > max) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ParsePositive(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v) || v <= 0) return false;
  value = v;
  return true;
}

bool ParseIntPair(const std::string& text, int& x, int& y) {
  const std::size_t comma = text.find(',');
  long a = 0, b = 0;
  if (comma == std::string::npos || !ParseInt(text.substr(0, comma), a) || !ParseInt(text.substr(comma + 1), b))
    return false;
  constexpr long kLimit = 1L << 30;
  if (a < -kLimit || a > kLimit || b < -kLimit || b > kLimit) return false;
  x = static_cast<int>(a);
  y = static_cast<int>(b);
  return true;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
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
  return quorl::DefaultButton(type);
}

void ConsoleMessages::Beep(UINT) {}

}  // namespace quorl::cli
