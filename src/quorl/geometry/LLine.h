// LLine: a straight segment between two point values, asked where it meets
// another line, whether a point is on it, and where to cut it.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>

class CDC;

class QUORL_API LLine {
 public:
  // Intersect's result bits: one for the crossing's parameter t on this
  // segment (0 at the start, 1 at the end) and one for its parameter s on
  // the other segment a->b.
  static constexpr unsigned short kThisInside = 0x0001;    // 0 < t < 1
  static constexpr unsigned short kOtherInside = 0x0002;   // 0 < s < 1
  static constexpr unsigned short kThisAtStart = 0x0004;   // t == 0
  static constexpr unsigned short kThisAtEnd = 0x0008;     // t == 1
  static constexpr unsigned short kOtherAtStart = 0x0010;  // s == 0
  static constexpr unsigned short kOtherAtEnd = 0x0020;    // s == 1
  static constexpr unsigned short kThisBefore = 0x0040;    // t < 0
  static constexpr unsigned short kThisBeyond = 0x0080;    // t > 1
  static constexpr unsigned short kOtherBefore = 0x0100;   // s < 0
  static constexpr unsigned short kOtherBeyond = 0x0200;   // s > 1

  LLine() = default;
  // The segment from start to end.
  LLine(const LPoint& start, const LPoint& end) : m_ptStart(start), m_ptEnd(end) {}
  // Copies both ends.
  LLine(const LLine& l) : m_ptStart(l.m_ptStart), m_ptEnd(l.m_ptEnd) {}
  // Copies both ends.
  LLine& operator=(const LLine& l) {
    m_ptStart = l.m_ptStart;
    m_ptEnd = l.m_ptEnd;
    return *this;
  }

  // The crossing of this segment's line with the line a->b, in x and y with
  // exact arithmetic. 0, and out untouched, when the lines are parallel,
  // overlap or either is a single point; otherwise out's x and y are the
  // crossing (its z is not written) and the result combines the bits above.
  unsigned short Intersect(const LPoint& a, const LPoint& b, LPoint& out) const;
  // 1 when p lies in the strip between the perpendiculars through the ends
  // (ends included), at any distance from the line.
  int IsIn(const LPoint& p) const;
  // 1 when IsIn(p) and p is at most tol from the line.
  int IsOn(const LPoint& p, double tol) const;
  // The foot of the perpendicular from p on the line.
  LPoint GetPt(const LPoint& p) const;
  // Cuts at the foot of p when p is within 3.0 of the segment: 1; else 0
  // with both outputs untouched.
  int Split(LLine& first, LLine& second, const LPoint& p) const;
  // Draws the segment with the device context's current pen.
  void Draw(CDC* dc) const;

  LPoint m_ptStart;  // the segment's start
  LPoint m_ptEnd;    // the segment's end
};
