// Sets of device pixels as bands of rows with identical spans: the form of
// GDI regions, clip regions and invalidated areas.
#pragma once

#include <quorl/platform/win32.h>

#include <vector>

namespace quorl::detail {

// Receives rows of spans in increasing y; xs holds n values x0, x1, x0,
// x1, ... of half-open spans [x0, x1), sorted and disjoint.
class SpanSink {
 public:
  virtual ~SpanSink() = default;
  virtual void Row(int y, const int* xs, int n) = 0;
};

enum class RegionOp { kAnd, kOr, kXor, kDiff };

class Region {
 public:
  // Rows top .. bottom-1 that share their spans.
  struct Band {
    int top;
    int bottom;
    int first;  // index of the band's first x in the x list
    int count;  // number of x values, twice the number of spans
  };

  Region() = default;
  // Columns left .. right-1 of rows top .. bottom-1; empty when inverted.
  static Region FromRect(int left, int top, int right, int bottom);
  static Region FromRect(const RECT& r) { return FromRect(r.left, r.top, r.right, r.bottom); }

  bool IsEmpty() const { return m_bands.empty(); }
  bool IsRect() const { return m_bands.size() == 1 && m_bands[0].count == 2; }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  // The bounding rectangle; all zero when empty.
  const RECT& Bounds() const { return m_bounds; }
  bool Contains(int x, int y) const;
  // The spans of row y (count 0 outside the region).
  const int* RowSpans(int y, int* count) const;

  const std::vector<Band>& Bands() const { return m_bands; }
  const int* Xs(const Band& b) const { return m_xs.data() + b.first; }

  void Offset(int dx, int dy);
  // Sends every row of the region to sink (rows of a band one by one).
  void Emit(SpanSink& sink) const;

  static Region Combine(const Region& a, const Region& b, RegionOp op);

  friend bool operator==(const Region& a, const Region& b);
  friend bool operator!=(const Region& a, const Region& b) { return !(a == b); }

 private:
  friend class RegionBuilder;
  std::vector<Band> m_bands;
  std::vector<int> m_xs;
  RECT m_bounds{0, 0, 0, 0};
};

// Builds a region from rows or bands given in increasing y; neighbouring
// rows with the same spans merge into one band.
class RegionBuilder : public SpanSink {
 public:
  void Row(int y, const int* xs, int n) override { AddBand(y, y + 1, xs, n); }
  void AddBand(int top, int bottom, const int* xs, int n);
  Region Finish();

 private:
  Region m_region;
};

}  // namespace quorl::detail
