// Splines through points that the fixture owns, and measures taken
// independently of the spline's own length code.
#pragma once

#include <quorl/geometry/LSpline.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace spline_test {

// Owns the node points of the splines a test builds; the spline itself only
// links them.
class Points {
 public:
  LPoint* Make(double x, double y, double z = 0) {
    m_points.push_back(std::make_unique<LPoint>(x, y, z));
    return m_points.back().get();
  }

  // Control points appended directly, without a Build.
  void Add(LSpline& s, const std::vector<LPoint>& pts) {
    for (const LPoint& p : pts) s.m_aCtlPts.Add(Make(p.x, p.y, p.z));
  }
  // The same, then one Build.
  void Fill(LSpline& s, std::initializer_list<LPoint> pts) {
    Add(s, pts);
    s.Build();
  }

 private:
  std::vector<std::unique_ptr<LPoint>> m_points;
};

// A named list of control points, for tables of cases.
struct PointsCase {
  const char* name;
  std::vector<LPoint> points;
};

// Length of a span by a polyline through `steps` evaluations: an
// independent measure of the curve, accurate to O(1/steps^2).
inline double PolylineLength(LBezier& b, double t0, double t1, int steps = 4000) {
  double len = 0;
  LPoint prev = b.GetPt(t0);
  for (int i = 1; i <= steps; ++i) {
    const LPoint q = b.GetPt(t0 + (t1 - t0) * i / steps);
    len += q.Distance(prev);
    prev = q;
  }
  return len;
}

inline double PolylineLength(LSpline& s) {
  double len = 0;
  for (int i = 0; i < s.m_aBeziers.GetSize(); ++i) len += PolylineLength(s.m_aBeziers[i], 0, 1);
  return len;
}

// Distance from p to the spline, over a fine sampling of every span.
inline double DistanceToSpline(LSpline& s, const LPoint& p, int steps = 4000) {
  double best = -1;
  for (int i = 0; i < s.m_aBeziers.GetSize(); ++i) {
    for (int k = 0; k <= steps; ++k) {
      const double d = s.m_aBeziers[i].GetPt(static_cast<double>(k) / steps).Distance(p);
      if (best < 0 || d < best) best = d;
    }
  }
  return best;
}

}  // namespace spline_test
