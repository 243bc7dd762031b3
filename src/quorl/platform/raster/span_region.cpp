// Banded pixel sets: building, querying and the boolean operations.
#include <quorl/platform/gdi.h>
#include <quorl/platform/raster/span_region_p.h>

#include <algorithm>
#include <cstdint>

namespace quorl::detail {

namespace {

// The counts are compared first, so std::equal never reads past the end of the shorter list.
bool same_spans(const int* a, int na, const int* b, int nb) {
  return na == nb && std::equal(a, a + na, b);
}

// Appends the spans of a op b, two sorted span lists, to out.
void combine_spans(const int* a, int na, const int* b, int nb, RegionOp op, std::vector<int>& out) {
  // Sweeps x through both lists at once and writes a boundary only where the result of op flips.
  // For a = {0, 5} and b = {5, 9}, kOr writes 0, sees no change at 5 because a ends as b begins,
  // and writes 9, giving {0, 9}; kDiff gives {0, 5} and kAnd nothing.
  int ia = 0, ib = 0;
  bool in_a = false, in_b = false, in_out = false;
  // Both lists hold whole start and end pairs, so both flags are false once they are used up.
  // Under each op that means outside, so out also ends with a closed span.
  while (ia < na || ib < nb) {
    // The next boundary of either list; both toggle when they meet there.
    const int x = ib >= nb || (ia < na && a[ia] <= b[ib]) ? a[ia] : b[ib];
    if (ia < na && a[ia] == x) {
      in_a = !in_a;
      ++ia;
    }
    if (ib < nb && b[ib] == x) {
      in_b = !in_b;
      ++ib;
    }
    bool inside = false;
    switch (op) {
      case RegionOp::kAnd:
        inside = in_a && in_b;
        break;
      case RegionOp::kOr:
        inside = in_a || in_b;
        break;
      case RegionOp::kXor:
        inside = in_a != in_b;
        break;
      case RegionOp::kDiff:
        inside = in_a && !in_b;
        break;
    }
    if (inside != in_out) {
      // Touching spans of the inputs ([0, 5) then [5, 9)) come out as one.
      if (inside && !out.empty() && out.back() == x && (out.size() % 2) == 0)
        out.pop_back();
      else
        out.push_back(x);
      in_out = inside;
    }
  }
}

// Walks the bands of a region downwards, answering which spans cover a row.
class BandCursor {
 public:
  // Keeps a reference, and At returns pointers into the region's own x list, so the region must
  // outlive the cursor unchanged.
  explicit BandCursor(const Region& r) : m_region(r) {}
  // Spans at rows y .. (the returned limit - 1), limit being the next y at
  // which they may change. y never decreases between calls.
  const int* At(int y, int* count, int* limit) {
    const auto& bands = m_region.Bands();
    while (m_index < bands.size() && bands[m_index].bottom <= y) ++m_index;
    // Below the last band nothing changes any more, which INT32_MAX tells the caller.
    if (m_index == bands.size()) {
      *count = 0;
      *limit = INT32_MAX;
      return nullptr;
    }
    const Region::Band& b = bands[m_index];
    // In a gap above the next band the row is empty, but only as far as that band's top.
    if (y < b.top) {
      *count = 0;
      *limit = b.top;
      return nullptr;
    }
    *count = b.count;
    *limit = b.bottom;
    return m_region.Xs(b);
  }

 private:
  const Region& m_region;
  size_t m_index = 0;
};

}  // namespace

Region Region::FromRect(int left, int top, int right, int bottom) {
  RegionBuilder b;
  const int xs[2] = {left, right};
  // An empty or inverted rectangle adds no band, so the result is the empty region with zero
  // bounds.
  if (left < right && top < bottom) b.AddBand(top, bottom, xs, 2);
  return b.Finish();
}

int Region::Kind() const {
  if (IsEmpty()) return NULLREGION;
  return IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

const int* Region::RowSpans(int y, int* count) const {
  *count = 0;
  if (y < m_bounds.top || y >= m_bounds.bottom) return nullptr;
  // Bands are sorted and disjoint, so a binary search finds the first one ending below y. That
  // band may still start further down: with bands [0, 2) and [5, 8), row 3 finds the second, and
  // the test of its top reports a gap.
  const auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y,
                                   [](int v, const Band& b) { return v < b.bottom; });
  if (it == m_bands.end() || it->top > y) return nullptr;
  *count = it->count;
  return Xs(*it);
}

bool Region::Contains(int x, int y) const {
  if (x < m_bounds.left || x >= m_bounds.right) return false;
  int n = 0;
  const int* xs = RowSpans(y, &n);
  // The span list alternates start, end: x is inside when an odd number
  // of boundaries lie at or before it.
  const int* at = std::upper_bound(xs, xs + n, x);
  // With boundaries {2, 5, 8, 10}, x = 5 has two at or before it and is outside, while x = 8 has
  // three and is inside. An empty row gives 0, hence false.
  return ((at - xs) & 1) != 0;
}

void Region::Offset(int dx, int dy) {
  // An empty region keeps its all-zero bounds instead of having them shifted.
  if (IsEmpty()) return;
  for (Band& b : m_bands) {
    b.top += dy;
    b.bottom += dy;
  }
  for (int& x : m_xs) x += dx;
  m_bounds.left += dx;
  m_bounds.right += dx;
  m_bounds.top += dy;
  m_bounds.bottom += dy;
}

void Region::Emit(SpanSink& sink) const {
  for (const Band& b : m_bands)
    for (int y = b.top; y < b.bottom; ++y) sink.Row(y, Xs(b), b.count);
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
  RegionBuilder out;
  BandCursor ca(a), cb(b);
  std::vector<int> spans;
  // An empty operand counts as starting at INT32_MAX; if both are empty the loop is never entered.
  const int start =
      std::min(a.IsEmpty() ? INT32_MAX : a.m_bounds.top, b.IsEmpty() ? INT32_MAX : b.m_bounds.top);
  int y = start;
  while (y != INT32_MAX) {
    int na = 0, nb = 0, la = 0, lb = 0;
    const int* xa = ca.At(y, &na, &la);
    const int* xb = cb.At(y, &nb, &lb);
    // The nearer limit ends a strip in which neither input changes, so one merge of spans serves
    // all its rows. Inputs on rows [0, 10) and [5, 15) give the strips [0, 5), [5, 10) and [10,
    // 15).
    const int limit = std::min(la, lb);
    if (limit == INT32_MAX) break;
    spans.clear();
    combine_spans(xa, na, xb, nb, op, spans);
    out.AddBand(y, limit, spans.data(), static_cast<int>(spans.size()));
    y = limit;
  }
  return out.Finish();
}

// Comparing band by band relies on the builder merging touching rows with equal spans, so that a
// set is not split into bands in two ways. Bounds follow from the bands and need no test.
bool operator==(const Region& a, const Region& b) {
  if (a.m_bands.size() != b.m_bands.size()) return false;
  for (size_t i = 0; i < a.m_bands.size(); ++i) {
    const Region::Band& p = a.m_bands[i];
    const Region::Band& q = b.m_bands[i];
    if (p.top != q.top || p.bottom != q.bottom || !same_spans(a.Xs(p), p.count, b.Xs(q), q.count))
      return false;
  }
  return true;
}

void RegionBuilder::AddBand(int top, int bottom, const int* xs, int n) {
  // A strip without spans is not stored; it stays a gap between bands.
  if (n <= 0 || top >= bottom) return;
  Region& r = m_region;
  if (!r.m_bands.empty()) {
    Region::Band& last = r.m_bands.back();
    // Extending the last band moves only the bottom bound, since equal spans leave left and right
    // as they were.
    if (last.bottom == top && same_spans(r.Xs(last), last.count, xs, n)) {
      last.bottom = bottom;
      r.m_bounds.bottom = bottom;
      return;
    }
  }
  if (r.m_bands.empty()) {
    r.m_bounds = RECT{xs[0], top, xs[n - 1], bottom};
  } else {
    r.m_bounds.left = std::min<LONG>(r.m_bounds.left, xs[0]);
    r.m_bounds.right = std::max<LONG>(r.m_bounds.right, xs[n - 1]);
    r.m_bounds.bottom = bottom;
  }
  // The band's first index is the size of the x list before its values are appended, so this must
  // come before the insert.
  r.m_bands.push_back(Region::Band{top, bottom, static_cast<int>(r.m_xs.size()), n});
  r.m_xs.insert(r.m_xs.end(), xs, xs + n);
}

Region RegionBuilder::Finish() {
  Region out = std::move(m_region);
  // Moving a RECT merely copies it, so a fresh region is assigned to clear the old bounds and let
  // the builder start again.
  m_region = Region();
  return out;
}

}  // namespace quorl::detail
