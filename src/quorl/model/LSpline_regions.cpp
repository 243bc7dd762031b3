// LSpline: rebuilding a spline and the regions that follow it.
#include <quorl/geometry/LSpline.h>

#include <quorl/model/LRgn.h>

int LSpline::Build() {
  const int solved = BuildBezierCtrlP();
  if (m_aCtlPts.GetSize() < 2) return solved;
  for (int i = 0; i < m_aBeziers.GetSize(); ++i) m_aBeziers[i].Build();
  for (int i = 0; i < m_aRgns.GetSize(); ++i) m_aRgns[i]->Build();
  return solved;
}
