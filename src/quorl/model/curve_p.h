// Helpers shared by the curve sources: one end of a curve as a unit, the
// chain of smooth-linked Bezier curves, the arc of an arc-style curve.
#pragma once

#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSize.h>
#include <quorl/geometry/bezier_p.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LCurve.h>

#include <vector>

namespace quorl::detail {

constexpr int kStyleLine = 0;
constexpr int kStyleArc = 1;
constexpr int kStyleBezier = 2;

// The node, offset and neighbour link of one end of a curve, so that the
// start and end forms of an operation are written once.
struct CurveEnd {
  static CurveEnd Start(LCurve& c) { return {c.m_pStart, c.m_szStartOffset, c.m_pStartLine, true}; }
  static CurveEnd End(LCurve& c) { return {c.m_pEnd, c.m_szEndOffset, c.m_pEndLine, false}; }
  LPoint*& node;
  LSize& offset;
  LCurve*& line;
  bool isStart;
};

// The link that c holds at node p (its start link when p is its start),
// or null when c does not hold p.
inline LCurve* LinkAt(const LCurve& c, const LPoint* p) {
  if (c.m_pStart == p) return c.m_pStartLine;
  if (c.m_pEnd == p) return c.m_pEndLine;
  return nullptr;
}

// The chain of smooth-linked Bezier curves through a curve, as AutoSmooth
// fits it and DrawWithSmooth draws it: the walk runs backwards from the
// start node and forwards from the end node over links to Bezier curves,
// not past the stop points p1 and p2, and ends where a ring closes.
// points has one node more than curves; curve i runs between points i and
// i + 1, in either orientation.
struct SmoothChain {
  std::vector<LPoint*> points;
  std::vector<LCurve*> curves;
};
SmoothChain CollectSmoothChain(LCurve& curve, const LPoint* p1, const LPoint* p2);

// The arc of an arc-style curve: over the chord from start to end with the
// height kept in the start offset's cx, its centre at the start's height.
LArc CurveArc(const LCurve& c);
// A zero radius marks an arc whose three points are in a row: it is drawn,
// measured and hit as its chord.
inline bool IsDegenerate(const LArc& a) { return a.m_dRadius == 0; }

// Whether the curve has both ends and its ends and offsets can be placed
// on a device; a curve that cannot is not drawn.
inline bool Placeable(const LCurve& c) {
  return c.m_pStart && c.m_pEnd && Placeable(*c.m_pStart) && Placeable(*c.m_pEnd) &&
         Placeable(c.m_szStartOffset) && Placeable(c.m_szEndOffset);
}
// The signed angle swept by the drawn arc from its start to its end:
// positive counter-clockwise, in (-2 pi, 2 pi).
double ArcSweep(const LArc& a);

// The curve traced from one of its ends, with the style's value object
// (segment, arc or Bezier) built once for any number of points: At(t) is
// LCurve::GetPt(t, from), bit for bit. A null from is the start point; a
// from that is not an end of the curve gives that point at every t. The
// shape is kept as plain coordinates, so that sampling a curve many times
// (a region's outline) makes no point objects.
class CurveFromEnd {
 public:
  CurveFromEnd(const LCurve& c, const LPoint* from);
  LPoint At(double t) const {
    const Vec3 p = PointAt(t);
    return LPoint(p.x, p.y, p.z);
  }
  // The coordinates of At(t).
  Vec3 PointAt(double t) const;

 private:
  enum class Shape { kPoint, kSegment, kArc, kBezier };
  Shape m_shape = Shape::kPoint;
  LPoint m_from;       // the start of the trace; an arc's points turn about m_center from it
  Vec3 m_to{};         // the end of a segment
  LPoint m_center;     // of the arc
  double m_sweep = 0;  // the arc's signed angle from m_from to its other end
  Vec3 m_ctrl[4]{};    // the Bezier's control points from m_from on
};

// The unsigned angle between two vectors. Rounding can push the law of
// cosines just past acos's domain for nearly parallel or opposite vectors;
// those read as 0 and pi instead of NaN.
double AngleBetween(const LSize& a, const LSize& b);

}  // namespace quorl::detail
