// LBezier's root finders: polynomial evaluation, scanning bisection, the
// length inverse, the trapezoid integrator and the stationary parameters.
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/root_scan_p.h>

#include <cmath>

namespace {

constexpr int kMaxDegree = 6;
// The trapezoid rule stops halving at this many pieces.
constexpr long kMaxTrapezoidPieces = 1L << 20;

}  // namespace

double LBezier::fadhrtf(double x, const double* c, int n) {
  double coef[kMaxDegree + 1] = {0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i <= n && i <= kMaxDegree; ++i) coef[i] = c[i];
  // Every term of the table takes part, each power by repeated multiplication.
  double sum = coef[0];
  double power = 1;
  for (int i = 1; i <= kMaxDegree; ++i) {
    power *= x;
    sum += coef[i] * power;
  }
  return sum;
}

void LBezier::fadhrt(double a, double b, double h, double eps, double* x, double* m,
                     const double* c, int n) {
  m[1] = quorl::detail::scan_roots(a, b, h, eps, x, quorl::detail::root_capacity(m[0]),
                                   [c, n](double z) { return fadhrtf(z, c, n); });
}

void LBezier::fadhrt2(double a, double b, double h, double eps, double* x, double* m,
                      double len) const {
  m[1] = quorl::detail::scan_roots(a, b, h, eps, x, quorl::detail::root_capacity(m[0]),
                                   [this, a, len](double z) { return GetLength(a, z) - len; });
}

double LBezier::batsf(double x, const double* c) { return std::sqrt(fadhrtf(x, c, 4)); }

double LBezier::bats(double a, double b, double eps, const double* c) {
  double h = b - a;
  long n = 1;
  double t = h * (batsf(a, c) + batsf(b, c)) / 2;
  double p = eps + 1;
  while (p >= eps && n <= kMaxTrapezoidPieces) {
    double s = 0;
    for (long k = 0; k < n; ++k) s += batsf(a + (k + 0.5) * h, c);
    const double next = (t + h * s) / 2;
    p = std::fabs(t - next);
    t = next;
    n *= 2;
    h /= 2;
  }
  return t;
}

int LBezier::GetZhuPtxy(double* out, double a, double b, double c, double) {
  // The roots of the derivative 3a t^2 + 2b t + c inside (0, 1).
  auto inside = [](double t) { return 0 < t && t < 1; };
  if (a == 0 && b == 0) return 0;
  if (a == 0) {
    const double t = -c / (2 * b);
    if (!inside(t)) return 0;
    out[0] = t;
    return 1;
  }
  const double disc = b * b - 3 * a * c;
  if (disc < 0) return 0;
  const double r = std::sqrt(disc);
  int n = 0;
  const double t1 = (r - b) / (3 * a);
  if (inside(t1)) out[n++] = t1;
  if (r != 0) {
    const double t2 = (-b - r) / (3 * a);
    if (inside(t2)) out[n++] = t2;
  }
  if (n == 2 && out[1] < out[0]) {
    const double t = out[0];
    out[0] = out[1];
    out[1] = t;
  }
  return n;
}

int LBezier::GetZhuPt(double* out) const {
  const int nx = GetZhuPtxy(out, m_dCoefX[0], m_dCoefX[1], m_dCoefX[2], m_dCoefX[3]);
  const int ny = GetZhuPtxy(out + nx, m_dCoefY[0], m_dCoefY[1], m_dCoefY[2], m_dCoefY[3]);
  const int n = nx + ny;
  // Insertion sort: ascending, equal values both kept.
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && out[j] < out[j - 1]; --j) {
      const double t = out[j];
      out[j] = out[j - 1];
      out[j - 1] = t;
    }
  return n;
}
