// LArc: a circular arc in the x-y plane (centre, end points, radius,
// turning sense), built through three points, over a chord with a height,
// or as the rounding of a corner.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/platform/win32.h>

class CDC;

class QUORL_API LArc {
 public:
  // Turning senses, in the mathematical sense of the drawing's coordinates.
  static constexpr BYTE kCounterClockwise = 1;
  static constexpr BYTE kClockwise = 2;

  LArc() = default;
  // The arcs of the three Set forms below.
  LArc(const LPoint& p1, const LPoint& p2, const LPoint& p3) { Set(p1, p2, p3); }
  LArc(const LPoint& start, const LPoint& end, double height) { Set(start, end, height); }
  LArc(const LPoint& corner, const LPoint& b, const LPoint& c, double height) {
    Set(corner, b, c, height);
  }

  // The arc from p1 through p2 to p3. Points in a row (within a hair) give
  // a degenerate arc: radius 0, centre p1, drawn as the segment p1->p3.
  void Set(LPoint p1, LPoint p2, LPoint p3);
  // The arc over the chord start->end whose middle lies height to the
  // right of start->end (to the left for a negative height); 0 gives the
  // degenerate arc.
  void Set(LPoint start, LPoint end, double height);
  // The arc tangent to both legs of the corner b-corner-c whose nearest
  // point to the corner lies height from it along the bisector. A corner
  // that cannot be rounded gives radius 0 with both ends at the corner.
  void Set(LPoint corner, LPoint b, LPoint c, double height);
  void SetHeight(double h);
  // The signed height of the arc's middle over its chord, positive to the
  // right of start->end, so that SetHeight(GetHeight()) rebuilds the arc;
  // 0 for a degenerate arc.
  double GetHeight() const;

  // Crossings of the full circle with the infinite line p-q into out[0],
  // out[1] (x and y; z is not written). 0 when they miss (outputs
  // unwritten) or p == q, 1 when the two crossings are equal points, else 2.
  int Intersect(const LPoint& p, const LPoint& q, LPoint* out) const;
  // Crossings of the two full circles, counted the same way; circles with
  // one centre meet nowhere.
  int Intersect(const LArc& other, LPoint* out) const;
  // The concentric arc d to the side of the direction of travel: inwards
  // for a counter-clockwise arc when d > 0, outwards for a clockwise one.
  LArc Displacement(double d) const;
  // 1 when the direction of p from the centre lies within the sweep; the
  // distance from the centre does not count.
  int IsOnArc(const LPoint& p) const;
  // 1 when p lies within tol of the arc.
  int IsOn(const LPoint& p, double tol) const;
  // The polyline of the drawn arc, flattened on a device context of the
  // screen, in its integer device units: the number of points, and a new
  // array in pts that the caller frees with delete[]; 0 with pts untouched
  // when no path could be made.
  int GetPoints(LPoint*& pts) const;
  // Draws the arc in its turning sense with the current pen; a degenerate
  // arc as the segment start->end.
  void Draw(CDC* dc) const;

  LPoint m_ptCenter;                   // the circle's centre
  LPoint m_ptStart;                    // where the arc starts
  LPoint m_ptEnd;                      // where the arc ends
  double m_dRadius = 0;                // exactly 0 marks a degenerate arc
  BYTE m_nDirect = kCounterClockwise;  // the turning sense from start to end

 protected:
  // The circumcentre of three points into c (x and y): 1, or 0 when they
  // are collinear, in which case the arc's own centre becomes p1.
  int BuildCenter(const LPoint& p1, const LPoint& p2, const LPoint& p3, LPoint& c);
};
