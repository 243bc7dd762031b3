// LBezier's offset segments.
#include <quorl/geometry/GaussSolve.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/bezier_p.h>

#include <cmath>

void LBezier::FangHong(LBezier& out, double d) const {
  const LPoint* p = m_ptCtrl;
  // The ends moved d to the left of the end tangents.
  const LPoint s = p[0].Displacement(p[1], 0, -d);
  const LPoint e = p[3].Displacement(p[2], 0, d);
  // The middle moved d to the left of the tangent at 0.5.
  double w[4];
  quorl::detail::bernstein_derivatives(0.5, w);
  const double tx = w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x;
  const double ty = w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y;
  const double len = std::sqrt(tx * tx + ty * ty);
  const double mx = quorl::detail::polynomial_at(m_dCoefX, 0.5) + d * -ty / len;
  const double my = quorl::detail::polynomial_at(m_dCoefY, 0.5) + d * tx / len;
  // Unknowns (Q1.x, Q2.x, Q1.y, Q2.y): the new segment passes through the
  // offset middle at 0.5, Q1 lies on the line through S parallel to P0P1,
  // Q2 on the line through E parallel to P2P3.
  const double h1x = p[1].x - p[0].x, h1y = p[1].y - p[0].y;
  const double h2x = p[3].x - p[2].x, h2y = p[3].y - p[2].y;
  double a[16] = {3, 3, 0, 0, 0, 0, 3, 3, -h1y, 0, h1x, 0, 0, h2y, 0, -h2x};
  double b[4] = {8 * mx - s.x - e.x, 8 * my - s.y - e.y, h1x * s.y - h1y * s.x,
                 h2y * e.x - h2x * e.y};
  double q[4];
  LPoint q1, q2;
  if (GaussSolve(a, b, 4, q)) {
    q1 = LPoint(q[0], q[2], 0);
    q2 = LPoint(q[1], q[3], 0);
  } else {
    // Parallel end tangents: keep the receiver's handles at the offset ends.
    q1 = LPoint(s.x + h1x, s.y + h1y, 0);
    q2 = LPoint(e.x - h2x, e.y - h2y, 0);
  }
  out.m_ptCtrl[0] = s;
  out.m_ptCtrl[1] = q1;
  out.m_ptCtrl[2] = q2;
  out.m_ptCtrl[3] = e;
}

void LBezier::FangHong(LBezier& out1, LBezier& out2, double d) const {
  LBezier first, second;
  Split(first, second, 0.5);
  first.Build();
  second.Build();
  first.FangHong(out1, d);
  second.FangHong(out2, d);
}
