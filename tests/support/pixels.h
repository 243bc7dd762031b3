// One pixel colour for the tests that read pictures back: channels as ints,
// printed by name, compared exactly or within a tolerance.
#pragma once

#include <quorl/platform/win32.h>

#include <cstdlib>
#include <ostream>

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
  int Sum() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(r " << c.r << ", g " << c.g << ", b " << c.b << ")";
}

inline Rgb RgbOf(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Each channel within tol of the other's.
inline bool Near(const Rgb& a, const Rgb& b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
