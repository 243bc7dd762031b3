// The scanning bisection root finder behind LBezier::fadhrt and fadhrt2.
#pragma once

#include <cmath>
#include <limits>

namespace quorl::detail {

// How many roots fit: m[0] taken as a count (at least 0).
inline int root_capacity(double wanted) {
  if (!(wanted >= 1)) return 0;
  if (wanted >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(wanted);
}

// The position that steps of h from z reach while each stays within reach
// and the next one ends at quietEnd at the latest; the steps are added one
// at a time, as the scan adds them.
inline double step_through(double z, double h, double reach, double quietEnd) {
  double at = z;
  while (at <= reach && at + h <= quietEnd) at = at + h;
  return at;
}

// What a caller may know about f to spare evaluations; this one knows
// nothing, so every step of the scan is evaluated.
struct NoShortcut {
  // After a root: whether f provably keeps one sign with |f| >= eps from z
  // to wherever the scan would still evaluate it.
  bool RootFree(double) const { return false; }
  // Where the scan may go from z without evaluating f: its steps of h,
  // while they stay within reach, land where f provably keeps one sign
  // with |f| >= eps (z itself when nothing is known; see step_through).
  double SkipQuiet(double z, double /*h*/, double /*reach*/) const { return z; }
  // Whether the caller's question is answered once the root r is found,
  // so that the scan may stop there.
  bool Answered(double) const { return false; }
  // Whether no root from z on can matter to the caller.
  bool PastHorizon(double) const { return false; }
};

// Real roots of f in [a, b]: steps of h from a; a sample with |f| < eps is
// a root, and a sign change between two samples is bisected until the
// bracket is narrower than eps or the midpoint has |f| < eps. After a root
// the scan goes on half a step further. Stops after `capacity` roots.
// Where no further progress is possible (h not positive, a step or a
// halving that leaves the position unchanged) the scan ends, or records
// the bracket's midpoint, instead of repeating itself forever.
//
// The shortcuts (see NoShortcut) change no result: when the rest of the
// reach is root free no further root can be found, and the steps that land
// where f is quiet only move the position, which is still accumulated step
// by step; so the roots are those of the full scan to the bit. A caller
// that stops the scan early (Answered, PastHorizon) gets the full scan's
// first roots, to the bit.
template <class F, class Shortcut = NoShortcut>
int scan_roots(double a, double b, double h, double eps, double* x, int capacity, F&& f,
               const Shortcut& shortcut = Shortcut()) {
  if (!(h > 0)) return 0;
  int k = 0;
  double z = a, y = f(z);
  double lastZ = -std::numeric_limits<double>::infinity();
  int lastK = -1;
  int tested = 0;  // the roots after which the rest was tested
  // Records the root r and goes on from `next`; true when the scan ends there.
  auto record = [&](double r, double next) {
    x[k++] = r;
    if (shortcut.Answered(r)) return true;
    z = next;
    y = f(z);
    return false;
  };
  while (z <= b + h / 2 && k < capacity) {
    // The same position with no root since then would repeat forever.
    if (z == lastZ && k == lastK) break;
    if (shortcut.PastHorizon(z)) break;
    lastZ = z;
    lastK = k;
    if (std::fabs(y) < eps) {
      if (record(z, z + h / 2)) break;
      continue;
    }
    if (k > tested) {
      tested = k;
      if (shortcut.RootFree(z)) break;
    }
    const double skipped = shortcut.SkipQuiet(z, h, b + h / 2);
    if (skipped > z) {
      z = skipped;
      y = f(z);
      continue;
    }
    double z1 = z + h, y1 = f(z1);
    if (std::fabs(y1) < eps) {
      if (record(z1, z1 + h / 2)) break;
      continue;
    }
    if (y * y1 > 0) {
      z = z1;
      y = y1;
      continue;
    }
    bool answered = false;
    for (;;) {
      const double z0 = (z + z1) / 2;
      if (std::fabs(z1 - z) < eps || z0 == z || z0 == z1) {
        answered = record((z + z1) / 2, z1 + h / 2);
        break;
      }
      const double y0 = f(z0);
      if (std::fabs(y0) < eps) {
        answered = record(z0, z0 + h / 2);
        break;
      }
      if (y * y0 < 0) {
        z1 = z0;
        y1 = y0;
      } else {
        z = z0;
        y = y0;
      }
    }
    if (answered) break;
  }
  return k;
}

}  // namespace quorl::detail
