// LArcLines: a chain of circular arcs through a list of points, each arc
// sharing its normal at the joint with the one before.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSize.h>
#include <quorl/platform/CArray.h>

class CDC;

class QUORL_API LArcLines {
 public:
  LArcLines() { m_aPoints.SetSize(0); }

  // Arc i runs from point i to point i+1: the first leaves point 0 in the
  // direction of m_szStart, every later one leaves its start along the
  // tangent in which the arc before arrives there. The arc list is grown
  // to n - 1 arcs when it is shorter.
  void Build();
  // Draws arcs 0 .. n-2 in order; nothing for fewer than two points.
  void Draw(CDC* dc);

  CArray<LPoint, LPoint&> m_aPoints;  // the points the arcs run through
  CArray<LArc, LArc&> m_aArcs;        // arc i from point i to point i+1
  LSize m_szStart;                    // the direction the first arc leaves in
};
