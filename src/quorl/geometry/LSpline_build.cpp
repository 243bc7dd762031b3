// LSpline: solving the spans through the control points, and the
// chord-length cubic spline's second derivatives.
#include <quorl/geometry/LSpline.h>

#include <quorl/geometry/GaussSolve.h>

#include <cmath>
#include <vector>

namespace {

// A pivot that vanishes against 1.0 counts as zero.
bool is_zero_pivot(double pivot) { return std::fabs(pivot) + 1.0 == 1.0; }

double coordinate(const LPoint& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

double component(const LSize& s, int axis) { return axis == 0 ? s.cx : axis == 1 ? s.cy : s.cz; }

}  // namespace

// The unknowns are the inner control points of all spans: u[2i] is span
// i's P1 and u[2i+1] its P2. Each interior control point contributes two
// rows: equal second differences of the spans meeting there, and the point
// dividing the segment between its neighbouring handles in the ratio of
// the chords on either side.
int LSpline::BuildBezierCtrlP() {
  const int n = m_aCtlPts.GetSize();
  if (n < 2) return 0;
  const int unknowns = 2 * n - 2;
  const std::size_t size = static_cast<std::size_t>(unknowns);
  std::vector<double> matrix(size * size, 0.0);
  auto at = [&](int row, int col) -> double& {
    return matrix[static_cast<std::size_t>(row) * size + static_cast<std::size_t>(col)];
  };
  // Right-hand sides for x, y and z, as a point per row.
  std::vector<LPoint> rhs(size);

  const LPoint& first = *m_aCtlPts[0];
  if (m_szStart.IsNull()) {
    at(0, 0) = -2;  // zero second derivative at a free start
    at(0, 1) = 1;
    rhs[0] = -first;
  } else {
    at(0, 0) = 1;
    rhs[0] = first + m_szStart;
  }
  const LPoint& last = *m_aCtlPts[n - 1];
  const int lastRow = unknowns - 1;
  if (m_szEnd.IsNull()) {
    at(lastRow, lastRow - 1) = 1;
    at(lastRow, lastRow) = -2;
    rhs[static_cast<std::size_t>(lastRow)] = -last;
  } else {
    at(lastRow, lastRow) = 1;
    rhs[static_cast<std::size_t>(lastRow)] = last + m_szEnd;
  }
  for (int j = 1; j <= n - 2; ++j) {
    const LPoint& prev = *m_aCtlPts[j - 1];
    const LPoint& here = *m_aCtlPts[j];
    const LPoint& next = *m_aCtlPts[j + 1];
    const int smooth = 2 * j - 1;
    at(smooth, 2 * j - 2) = 1;
    at(smooth, 2 * j - 1) = -2;
    at(smooth, 2 * j) = 2;
    at(smooth, 2 * j + 1) = -1;
    const int ratio = 2 * j;
    const double hBefore = prev.Distance(here);
    const double hAfter = here.Distance(next);
    at(ratio, 2 * j - 1) = hAfter;
    at(ratio, 2 * j) = hBefore;
    rhs[static_cast<std::size_t>(ratio)] = (hAfter + hBefore) * here;
  }

  // The solver overwrites its matrix and right-hand side: each coordinate
  // gets fresh copies. A singular matrix fails alike for all three, so the
  // first failure ends the solve.
  std::vector<LPoint> u(size);
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<double> a = matrix;
    std::vector<double> b(size);
    for (std::size_t r = 0; r < size; ++r) b[r] = coordinate(rhs[r], axis);
    std::vector<double> solution(size);
    if (!GaussSolve(a.data(), b.data(), unknowns, solution.data())) {
      SetChordSpans();
      return 0;
    }
    for (std::size_t r = 0; r < size; ++r) {
      double& target = axis == 0 ? u[r].x : axis == 1 ? u[r].y : u[r].z;
      target = solution[r];
    }
  }

  m_aBeziers.SetSize(n - 1);
  for (int i = 0; i < n - 1; ++i) {
    LBezier& span = m_aBeziers[i];
    span.m_ptCtrl[0] = *m_aCtlPts[i];
    span.m_ptCtrl[1] = u[static_cast<std::size_t>(2 * i)];
    span.m_ptCtrl[2] = u[static_cast<std::size_t>(2 * i + 1)];
    span.m_ptCtrl[3] = *m_aCtlPts[i + 1];
  }
  return 1;
}

// The fallback shape of a spline whose system has no solution: straight
// spans with evenly divided handles, the given end offsets kept.
void LSpline::SetChordSpans() {
  const int n = m_aCtlPts.GetSize();
  m_aBeziers.SetSize(n - 1);
  for (int i = 0; i < n - 1; ++i) {
    const LPoint a = *m_aCtlPts[i];
    const LPoint b = *m_aCtlPts[i + 1];
    LBezier& span = m_aBeziers[i];
    span.m_ptCtrl[0] = a;
    span.m_ptCtrl[1] = (2 * a + b) / 3;
    span.m_ptCtrl[2] = (a + 2 * b) / 3;
    span.m_ptCtrl[3] = b;
  }
  if (!m_szStart.IsNull()) m_aBeziers[0].m_ptCtrl[1] = *m_aCtlPts[0] + m_szStart;
  if (!m_szEnd.IsNull()) m_aBeziers[n - 2].m_ptCtrl[2] = *m_aCtlPts[n - 1] + m_szEnd;
}

// h[i] is the chord before control point i; h[0] and h[n] are the lengths
// of the end offsets, 0 for a free end (which then gets M = 0).
int LSpline::BuildM(double* mx, double* my) {
  const int n = m_aCtlPts.GetSize();
  if (n < 2) return 0;
  const auto pt = [&](int i) -> const LPoint& { return *m_aCtlPts[i]; };
  std::vector<double> h(static_cast<std::size_t>(n) + 1);
  h[0] = m_szStart.Length();
  h[static_cast<std::size_t>(n)] = m_szEnd.Length();
  for (int i = 1; i < n; ++i) {
    h[static_cast<std::size_t>(i)] = pt(i).Distance(pt(i - 1));
    if (h[static_cast<std::size_t>(i)] == 0) return 0;  // no chord to divide by
  }
  const auto H = [&](int i) { return h[static_cast<std::size_t>(i)]; };

  // Band form: row 0 holds diag, super at 0, 1; row i > 0 holds sub, diag,
  // super at 3i - 1, 3i, 3i + 1.
  std::vector<double> band(static_cast<std::size_t>(3 * n - 2));
  const auto diag = [&](int i) -> double& {
    return band[static_cast<std::size_t>(i == 0 ? 0 : 3 * i)];
  };
  const auto super = [&](int i) -> double& {
    return band[static_cast<std::size_t>(i == 0 ? 1 : 3 * i + 1)];
  };
  const auto sub = [&](int i) -> double& { return band[static_cast<std::size_t>(3 * i - 1)]; };
  for (int i = 0; i < n; ++i) {
    diag(i) = 2.0;
    if (i < n - 1) super(i) = H(i) != 0 ? H(i + 1) / (H(i) + H(i + 1)) : 0;
    if (i > 0) sub(i) = H(i + 1) != 0 ? H(i) / (H(i) + H(i + 1)) : 0;
  }

  std::vector<double> rhs[2] = {std::vector<double>(static_cast<std::size_t>(n)),
                                std::vector<double>(static_cast<std::size_t>(n))};
  for (int axis = 0; axis < 2; ++axis) {
    std::vector<double>& r = rhs[axis];
    const auto c = [&](int i) { return coordinate(pt(i), axis); };
    for (int i = 1; i <= n - 2; ++i) {
      const double slopeAfter = (c(i + 1) - c(i)) / H(i + 1);
      const double slopeBefore = (c(i) - c(i - 1)) / H(i);
      r[static_cast<std::size_t>(i)] = 6 * (slopeAfter - slopeBefore) / (H(i) + H(i + 1));
    }
    // A given offset fixes the end tangent to its direction: forward along
    // m_szStart at the start, backward along m_szEnd at the end.
    r[0] = H(0) != 0 ? 6 * ((c(1) - c(0)) / H(1) - component(m_szStart, axis) / H(0)) / H(1) : 0;
    r[static_cast<std::size_t>(n - 1)] =
        H(n) != 0
            ? 6 * (-component(m_szEnd, axis) / H(n) - (c(n - 1) - c(n - 2)) / H(n - 1)) / H(n - 1)
            : 0;
  }

  std::vector<double> sx(static_cast<std::size_t>(n)), sy(static_cast<std::size_t>(n));
  if (!M_3diagonal(band.data(), sx.data(), rhs[0].data(), n)) return 0;
  if (!M_3diagonal(band.data(), sy.data(), rhs[1].data(), n)) return 0;
  for (int i = 0; i < n; ++i) {
    mx[i] = sx[static_cast<std::size_t>(i)];
    my[i] = sy[static_cast<std::size_t>(i)];
  }
  return 1;
}

// Forward elimination without pivoting, then back substitution; works on
// copies so that a failure leaves x as it was.
int LSpline::M_3diagonal(const double* band, double* x, const double* rhs, int n) {
  if (n < 1) return 0;
  const std::size_t rows = static_cast<std::size_t>(n);
  std::vector<double> diag(rows), super(rows, 0.0), sub(rows, 0.0), v(rhs, rhs + rows);
  diag[0] = band[0];
  if (n > 1) super[0] = band[1];
  for (std::size_t i = 1; i < rows; ++i) {
    sub[i] = band[3 * i - 1];
    diag[i] = band[3 * i];
    if (i + 1 < rows) super[i] = band[3 * i + 1];
  }
  for (std::size_t k = 0; k + 1 < rows; ++k) {
    if (is_zero_pivot(diag[k])) return 0;
    super[k] /= diag[k];
    v[k] /= diag[k];
    diag[k + 1] -= sub[k + 1] * super[k];
    v[k + 1] -= sub[k + 1] * v[k];
  }
  if (is_zero_pivot(diag[rows - 1])) return 0;
  v[rows - 1] /= diag[rows - 1];
  for (std::size_t k = rows - 1; k-- > 0;) v[k] -= super[k] * v[k + 1];
  for (std::size_t i = 0; i < rows; ++i) x[i] = v[i];
  return 1;
}
