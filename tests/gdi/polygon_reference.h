// The plain test of which pixels a polygon fill sets, for comparing the
// scan converter with: each pixel centre against every edge, in exact
// integers, and random polygons to feed both.
#pragma once

#include <quorl/platform/win32.h>

#include <random>
#include <utility>
#include <vector>

// A vertex in 1/scale pixels; pixel (x, y) has its centre at
// (scale x + scale / 2, scale y + scale / 2).
struct ScaledPoint {
  long long x;
  long long y;
};

// Whether the centre of pixel (x, y) lies inside the closed figures, all
// counted together, by the crossing number (alternate) or the winding
// number. A centre on an edge counts as inside when the inside lies to its
// right, so that neighbouring polygons share no pixel. scale is even.
inline bool reference_inside(const std::vector<std::vector<ScaledPoint>>& figures, long long scale,
                             int x, int y, bool winding) {
  const long long px = scale * x + scale / 2, py = scale * y + scale / 2;
  int crossings = 0, wind = 0;
  for (const std::vector<ScaledPoint>& poly : figures) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      ScaledPoint a = poly[i], b = poly[(i + 1) % n];
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      if (!(a.y <= py && py < b.y)) continue;
      // The edge crosses the row at or left of the centre: x_at <= px.
      const __int128 lhs = static_cast<__int128>(a.x - px) * (b.y - a.y) +
                           static_cast<__int128>(py - a.y) * (b.x - a.x);
      if (lhs <= 0) {
        ++crossings;
        wind += dir;
      }
    }
  }
  return winding ? wind != 0 : (crossings % 2) == 1;
}

// The same for one polygon of whole device pixels.
inline bool reference_inside(const std::vector<POINT>& poly, int x, int y, bool winding) {
  std::vector<ScaledPoint> scaled;
  scaled.reserve(poly.size());
  for (const POINT& p : poly) scaled.push_back(ScaledPoint{2LL * p.x, 2LL * p.y});
  return reference_inside({scaled}, 2, x, y, winding);
}

// n vertices with both coordinates in [lo, hi]; self-crossing as often as
// not.
inline std::vector<POINT> random_polygon(std::mt19937& rng, int n, int lo = -4, int hi = 44) {
  std::uniform_int_distribution<int> coord(lo, hi);
  std::vector<POINT> p(static_cast<size_t>(n));
  for (POINT& q : p) q = POINT{coord(rng), coord(rng)};
  return p;
}
