// The straightforward hit tests of a layer: a scan from the last point
// measuring each distance, and a scan from the last curve that builds each
// curve's value object (segment, arc or Bezier) and asks it. Faster paths
// are compared with them in tests and benchmarks: they must give the very
// same answers.
#pragma once

#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LLine.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>

namespace quorl::test {

inline LPoint* ReferenceIsOnPoint(const LLayer& layer, const LPoint& p, double tol) {
  if (!layer.m_bActive) return nullptr;
  for (int i = layer.m_aPoints.GetSize() - 1; i >= 0; --i)
    if (layer.m_aPoints[i]->Distance(p) <= tol) return layer.m_aPoints[i];
  return nullptr;
}

inline int ReferenceIsOn(const LCurve& c, const LPoint& p, double tol) {
  if (!c.m_pStart || !c.m_pEnd) return 0;
  const LPoint& a = *c.m_pStart;
  const LPoint& b = *c.m_pEnd;
  if (c.m_nStyle == 1) {
    const LArc arc(a, b, c.m_szStartOffset.cx);
    // An arc whose points are in a row is its chord.
    if (arc.m_dRadius != 0) return arc.IsOn(p, tol);
  } else if (c.m_nStyle != 0) {
    return LBezier(a, a + c.m_szStartOffset, b + c.m_szEndOffset, b).IsOn(p, tol, 0);
  }
  return LLine(a, b).IsOn(p, tol);
}

inline LCurve* ReferenceIsOnLine(const LLayer& layer, const LPoint& p, double tol) {
  if (!layer.m_bActive) return nullptr;
  for (int i = layer.m_aCurves.GetSize() - 1; i >= 0; --i)
    if (ReferenceIsOn(*layer.m_aCurves[i], p, tol)) return layer.m_aCurves[i];
  return nullptr;
}

}  // namespace quorl::test
