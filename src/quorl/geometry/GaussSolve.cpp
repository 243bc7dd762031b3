// Gaussian elimination with complete pivoting.
#include <quorl/geometry/GaussSolve.h>
#include <quorl/platform/messages.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace {

// A pivot this small next to 1 counts as zero.
bool negligible(double v) { return std::fabs(v) + 1.0 == 1.0; }

int fail() {
  AfxMessageBox("fail", MB_OK);
  return 0;
}

}  // namespace

int GaussSolve(double* a, double* b, int n, double* x) {
  if (n < 1) return 0;
  const std::size_t size = static_cast<std::size_t>(n);
  // Running out of memory here returns 0 without the message box, before a or b is touched.
  std::unique_ptr<int[]> swappedColumn(new (std::nothrow) int[size]);
  if (!swappedColumn) return 0;
  auto at = [a, size](std::size_t i, std::size_t j) -> double& { return a[i * size + j]; };

  for (std::size_t k = 0; k + 1 < size; ++k) {
    // The largest remaining element, rows outer, columns inner; the first wins.
    double largest = 0;
    std::size_t pivotRow = k, pivotColumn = k;
    for (std::size_t i = k; i < size; ++i)
      for (std::size_t j = k; j < size; ++j)
        if (std::fabs(at(i, j)) > largest) {
          largest = std::fabs(at(i, j));
          pivotRow = i;
          pivotColumn = j;
        }
    if (negligible(largest)) return fail();
    swappedColumn[k] = static_cast<int>(pivotColumn);
    // Whole columns move, finished rows above k included, because back-substitution still reads
    // those rows. The row swap below can start at k, since entries further left are never read
    // again.
    if (pivotColumn != k)
      for (std::size_t i = 0; i < size; ++i) std::swap(at(i, k), at(i, pivotColumn));
    if (pivotRow != k) {
      for (std::size_t j = k; j < size; ++j) std::swap(at(k, j), at(pivotRow, j));
      std::swap(b[k], b[pivotRow]);
    }
    const double pivot = at(k, k);
    for (std::size_t j = k + 1; j < size; ++j) at(k, j) /= pivot;
    b[k] /= pivot;
    for (std::size_t i = k + 1; i < size; ++i) {
      // Column k is not cleared: at(i, k) must keep its value for the update of b[i] that follows.
      for (std::size_t j = k + 1; j < size; ++j) at(i, j) -= at(i, k) * at(k, j);
      b[i] -= at(i, k) * b[k];
    }
  }
  const double last = at(size - 1, size - 1);
  if (negligible(last)) return fail();

  x[size - 1] = b[size - 1] / last;
  for (std::size_t i = size - 1; i-- > 0;) {
    double sum = 0;
    for (std::size_t j = i + 1; j < size; ++j) sum += at(i, j) * x[j];
    // No division here: each row but the last was already divided by its pivot, so its diagonal
    // counts as 1.
    x[i] = b[i] - sum;
  }
  swappedColumn[size - 1] = n - 1;
  // Column swaps reordered the unknowns, so they are undone last to first. With swappedColumn {2,
  // 2, 2}, x holds unknowns 2, 0, 1; swapping 1 with 2, then 0 with 2, restores 0, 1, 2.
  for (std::size_t k = size; k-- > 0;) {
    const std::size_t c = static_cast<std::size_t>(swappedColumn[k]);
    if (c != k) std::swap(x[k], x[c]);
  }
  return 1;
}
