// Flattening of cubic Beziers and elliptic arcs into device points, and
// arcs as Beziers for paths.
#include <quorl/platform/raster/raster_p.h>

#include <algorithm>
#include <cmath>

namespace quorl::detail {

namespace {

constexpr double kQuarterTurn = kFullTurn / 4;
// A flattened curve strays at most this far (pixels) from the true one
// before its points are rounded.
constexpr double kFlatness = 0.25;
constexpr int kMaxCurveSteps = 4096;

void push_distinct(std::vector<POINT>& out, POINT p) {
  if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
}

double clamp_coord(double v) {
  const double limit = kMaxDeviceCoord;
  return std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit);
}

}  // namespace

POINT RoundPoint(DPoint p) {
  return POINT{static_cast<LONG>(std::floor(clamp_coord(p.x) + 0.5)),
               static_cast<LONG>(std::floor(clamp_coord(p.y) + 0.5))};
}

void FlattenCubic(const DPoint p[4], std::vector<POINT>& out) {
  // With n even steps the polyline strays at most (3/4) d / n^2 from the
  // curve, d the larger second difference of the control points.
  const double d = std::max(std::hypot(p[0].x - 2 * p[1].x + p[2].x, p[0].y - 2 * p[1].y + p[2].y),
                            std::hypot(p[1].x - 2 * p[2].x + p[3].x, p[1].y - 2 * p[2].y + p[3].y));
  const double steps = std::ceil(std::sqrt(0.75 * d / kFlatness));
  const int n = std::isfinite(steps) ? std::clamp(static_cast<int>(steps), 1, kMaxCurveSteps) : 1;
  // Forward differences of B(t) = a t^3 + b t^2 + c t + p0 at step h.
  const double h = 1.0 / n, h2 = h * h, h3 = h2 * h;
  auto axis = [&](double p0, double p1, double p2, double p3, double* f, double* df, double* ddf,
                  double* dddf) {
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 3 * p0 - 6 * p1 + 3 * p2, c = 3 * (p1 - p0);
    *f = p0;
    *df = a * h3 + b * h2 + c * h;
    *ddf = 6 * a * h3 + 2 * b * h2;
    *dddf = 6 * a * h3;
  };
  double fx, dfx, ddfx, dddfx, fy, dfy, ddfy, dddfy;
  axis(p[0].x, p[1].x, p[2].x, p[3].x, &fx, &dfx, &ddfx, &dddfx);
  axis(p[0].y, p[1].y, p[2].y, p[3].y, &fy, &dfy, &ddfy, &dddfy);
  const POINT start = RoundPoint(p[0]);
  const size_t first = out.size();
  for (int i = 1; i < n; ++i) {
    fx += dfx;
    dfx += ddfx;
    ddfx += dddfx;
    fy += dfy;
    dfy += ddfy;
    ddfy += dddfy;
    const POINT q = RoundPoint(DPoint{fx, fy});
    if (out.size() == first && q.x == start.x && q.y == start.y) continue;
    push_distinct(out, q);
  }
  const POINT end = RoundPoint(p[3]);
  if (out.size() == first && end.x == start.x && end.y == start.y) return;
  push_distinct(out, end);
}

EllipseArc ArcBetweenRays(double cx, double cy, double rx, double ry, POINT from, POINT to,
                          bool clockwise) {
  // The parameter of the ellipse point on the ray at angle phi (counter-
  // clockwise on the screen, so with y turned up).
  auto param = [&](POINT p) {
    const double phi = std::atan2(-(p.y - cy), p.x - cx);
    return std::atan2(rx * std::sin(phi), ry * std::cos(phi));
  };
  const double t0 = param(from), t1 = param(to);
  double sweep = std::fmod(t1 - t0, kFullTurn);
  if (sweep <= 1e-12) sweep += kFullTurn;
  if (sweep > kFullTurn - 1e-12) sweep = kFullTurn;
  // Clockwise goes the other way round between the same two rays.
  if (clockwise) sweep = sweep == kFullTurn ? -kFullTurn : -(kFullTurn - sweep);
  return EllipseArc{cx, cy, std::fabs(rx), std::fabs(ry), t0, sweep};
}

void FlattenArc(const EllipseArc& arc, std::vector<POINT>& out) {
  const double r = std::max(arc.rx, arc.ry);
  int n = 1;
  if (r > kFlatness) {
    // A chord over angle s strays r (1 - cos(s / 2)) from the circle.
    const double step = 2 * std::acos(1 - kFlatness / r);
    n = std::clamp(static_cast<int>(std::ceil(std::fabs(arc.sweep) / step)), 1, kMaxCurveSteps);
  }
  for (int i = 0; i <= n; ++i) {
    const double t = arc.start + arc.sweep * i / n;
    push_distinct(out,
                  RoundPoint(DPoint{arc.cx + arc.rx * std::cos(t), arc.cy - arc.ry * std::sin(t)}));
  }
}

void ArcBeziers(const EllipseArc& arc, std::vector<DPoint>& out) {
  const int pieces =
      std::max(1, static_cast<int>(std::ceil(std::fabs(arc.sweep) / kQuarterTurn - 1e-9)));
  const double step = arc.sweep / pieces;
  // Handles of length 4/3 tan(step / 4) make the cubic meet the unit
  // circle at the ends and at the middle of each piece; a clockwise
  // (negative) step turns them round.
  const double h = 4.0 / 3.0 * std::tan(step / 4);
  auto at = [&arc](double u, double v) { return DPoint{arc.cx + arc.rx * u, arc.cy - arc.ry * v}; };
  double t = arc.start;
  out.push_back(at(std::cos(t), std::sin(t)));
  for (int i = 0; i < pieces; ++i) {
    const double t1 = arc.start + step * (i + 1);
    const double c0 = std::cos(t), s0 = std::sin(t), c1 = std::cos(t1), s1 = std::sin(t1);
    out.push_back(at(c0 - h * s0, s0 + h * c0));
    out.push_back(at(c1 + h * s1, s1 - h * c1));
    out.push_back(at(c1, s1));
    t = t1;
  }
}

}  // namespace quorl::detail
