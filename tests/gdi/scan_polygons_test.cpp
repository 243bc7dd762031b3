// The scan converter on its own: polygons with vertices between pixels
// (those of wide strokes) and on them, against the plain centre test at
// the converter's own 1/256-pixel resolution, and the form of the rows it
// hands on.
#include <gtest/gtest.h>
#include <quorl/platform/raster/raster_p.h>

#include "polygon_reference.h"

#include <map>
#include <random>
#include <vector>

namespace {

using quorl::detail::FillRule;
using quorl::detail::FixPoint;
using quorl::detail::kFixShift;
using quorl::detail::PolygonSet;
using quorl::detail::ScanPolygons;
using quorl::detail::SpanSink;

constexpr long long kFixScale = 1 << kFixShift;

// Keeps every row it is given, and whether the rows came in the promised
// form: increasing y, spans sorted, disjoint and not empty.
class RecordingSink : public SpanSink {
 public:
  void Row(int y, const int* xs, int n) override {
    if (!rows.empty() && rows.rbegin()->first >= y) well_formed = false;
    if (n % 2 != 0) well_formed = false;
    for (int i = 0; i + 1 < n; i += 2) {
      if (xs[i] >= xs[i + 1]) well_formed = false;
      if (i > 0 && xs[i - 1] >= xs[i]) well_formed = false;
    }
    rows[y].assign(xs, xs + n);
  }
  bool Contains(int x, int y) const {
    const auto it = rows.find(y);
    if (it == rows.end()) return false;
    for (size_t i = 0; i + 1 < it->second.size(); i += 2)
      if (it->second[i] <= x && x < it->second[i + 1]) return true;
    return false;
  }

  std::map<int, std::vector<int>> rows;
  bool well_formed = true;
};

// n vertices in [low, high] pixels, at any 1/256 or on whole pixels only.
std::vector<ScaledPoint> random_fix_polygon(std::mt19937& rng, int n, bool whole_pixels, int low,
                                            int high) {
  std::uniform_int_distribution<long long> coord(low * kFixScale, high * kFixScale);
  std::vector<ScaledPoint> p(static_cast<size_t>(n));
  for (ScaledPoint& q : p) {
    q = ScaledPoint{coord(rng), coord(rng)};
    if (whole_pixels) {
      q.x -= q.x % kFixScale;
      q.y -= q.y % kFixScale;
    }
  }
  return p;
}

struct ScanCase {
  const char* name;
  int low, high;    // the vertices' range, both axes
  int top, bottom;  // the rows asked for
};

TEST(ScanPolygons, SendsExactlyTheCentresInsideInOrderedRows) {
  // Figures of a few dozen pixels, all rows or some; figures too wide for
  // the crossing mask; the window checked is rows and columns -10 .. 49.
  const ScanCase cases[] = {
      {"small", -6, 46, -10, 50},
      {"small, rows 5 to 30", -6, 46, 5, 30},
      {"wide", -400, 460, -10, 50},
  };
  for (const ScanCase& k : cases) {
    std::mt19937 rng(256);
    for (int n = 0; n < 120; ++n) {
      const bool whole_pixels = n % 4 == 0;
      // Two figures in one set now and then: their edges count together.
      std::vector<std::vector<ScaledPoint>> figures(n % 5 == 0 ? 2 : 1);
      PolygonSet set;
      for (std::vector<ScaledPoint>& poly : figures) {
        poly = random_fix_polygon(rng, 3 + n % 12, whole_pixels, k.low, k.high);
        for (const ScaledPoint& q : poly) set.points.push_back(FixPoint{q.x, q.y});
        set.counts.push_back(static_cast<int>(poly.size()));
      }
      for (const bool winding : {false, true}) {
        RecordingSink sink;
        ScanPolygons(set, winding ? FillRule::kWinding : FillRule::kAlternate, k.top, k.bottom,
                     sink);
        ASSERT_TRUE(sink.well_formed) << k.name << ", polygon " << n;
        for (int y = -10; y < 50; ++y)
          for (int x = -10; x < 50; ++x) {
            const bool asked = y >= k.top && y < k.bottom;
            ASSERT_EQ(sink.Contains(x, y),
                      asked && reference_inside(figures, kFixScale, x, y, winding))
                << k.name << ", polygon " << n
                << (whole_pixels ? " on whole pixels" : " between pixels")
                << (winding ? ", winding" : ", alternate") << ", at " << x << "," << y;
          }
      }
    }
  }
}

TEST(ScanPolygons, KeepsToTheRowsAsked) {
  // A square from row 0 to row 40, scanned for rows 10 to 20 only.
  PolygonSet set;
  const POINT square[4] = {{0, 0}, {30, 0}, {30, 40}, {0, 40}};
  set.Add(square, 4);
  RecordingSink sink;
  ScanPolygons(set, FillRule::kAlternate, 10, 20, sink);
  ASSERT_EQ(sink.rows.size(), 10u);
  EXPECT_EQ(sink.rows.begin()->first, 10);
  EXPECT_EQ(sink.rows.rbegin()->first, 19);
  EXPECT_EQ(sink.rows.begin()->second, (std::vector<int>{0, 30}));
}

TEST(ScanPolygons, AFillPastTheKeptListsLeavesTheNextOneRight) {
  // A zigzag down 100,000 rows, each of its edges crossing a row: more
  // edges than the scan keeps its lists for. Then a small triangle.
  constexpr int kVertices = 100000;
  std::vector<ScaledPoint> zigzag;
  for (int i = 0; i < kVertices; ++i)
    zigzag.push_back(ScaledPoint{(i % 2) * 40 * kFixScale, i * kFixScale});
  PolygonSet tall;
  for (const ScaledPoint& q : zigzag) tall.points.push_back(FixPoint{q.x, q.y});
  tall.counts.push_back(kVertices);
  RecordingSink zig;
  ScanPolygons(tall, FillRule::kAlternate, 0, kVertices, zig);
  EXPECT_TRUE(zig.well_formed);
  for (const int y : {0, 777, 50001, kVertices - 2})
    for (int x = -2; x < 44; ++x)
      ASSERT_EQ(zig.Contains(x, y), reference_inside({zigzag}, kFixScale, x, y, false))
          << x << "," << y;

  const std::vector<ScaledPoint> triangle = {{0, 0}, {10 * kFixScale, 0}, {0, 10 * kFixScale}};
  PolygonSet small;
  for (const ScaledPoint& q : triangle) small.points.push_back(FixPoint{q.x, q.y});
  small.counts.push_back(3);
  RecordingSink after;
  ScanPolygons(small, FillRule::kAlternate, 0, 20, after);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(after.Contains(x, y), reference_inside({triangle}, kFixScale, x, y, false))
          << x << "," << y;
}

}  // namespace
