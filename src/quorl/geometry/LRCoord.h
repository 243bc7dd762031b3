// LRCoord: a point's position relative to a spline, as the fraction of the
// spline's length at its nearest position and its signed distance from it.
#pragma once

#include <quorl/export.h>

class QUORL_API LRCoord {
 public:
  // The position at fraction dRate, distance dDist.
  LRCoord(double dRate = 0, double dDist = 0) : m_dRate(dRate), m_dDist(dDist) {}

  // 0 at the first control point, 1 at the last.
  double m_dRate;
  // Positive on the left of the spline's direction, negative on its right
  // and on the tangent line itself.
  double m_dDist;
};
