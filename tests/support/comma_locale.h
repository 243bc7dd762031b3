// A comma-decimal locale for the duration of a test, as a GUI host sets
// one with setlocale(LC_ALL, ""), so that number texts can be checked not
// to follow it.
#pragma once

#include <clocale>
#include <string>

namespace quorl::test {

// The C library's locale is de_DE.UTF-8 while this lives, and the one
// before it again afterwards. Active() says whether the locale could be
// set (the setup script generates it).
class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    const char* before = std::setlocale(LC_ALL, nullptr);
    m_before = before ? before : "C";
    m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, m_before.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool Active() const { return m_active && std::localeconv()->decimal_point == std::string(","); }
  // Why a test that needs the locale skips when it is not Active().
  static constexpr const char* kMissing =
      "the locale de_DE.UTF-8 is not installed (scripts/setup-deps.sh)";

 private:
  std::string m_before;
  bool m_active = false;
};

}  // namespace quorl::test
