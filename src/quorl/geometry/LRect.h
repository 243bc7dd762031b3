// LRect: an axis-parallel rectangle of doubles (left, top, right, bottom).
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSize.h>
#include <quorl/platform/win32.h>

class QUORL_API LRect {
 public:
  // The caller assigns the four values before use; they start at 0.
  LRect() = default;
  // Stored as given, without normalising.
  LRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
  LRect(const LPoint& p1, const LPoint& p2) : left(p1.x), top(p1.y), right(p2.x), bottom(p2.y) {}
  LRect(const LPoint& p, const LSize& s)
      : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}

  // 1 when all four bounds are exactly 0.
  int IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Negative before normalising when the edges are stored reversed.
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  // Device rectangle, each value converted as LPoint's device point is.
  operator tagRECT() const;

  // Grows by dx on the left and right and by dy on top and bottom.
  void Inflate(double dx, double dy) { Inflate(-dx, -dy, dx, dy); }
  // Normalises, then adds the four values to the four edges.
  void Inflate(double l, double t, double r, double b);
  void Normalize();
  // Normalises the receiver, then tests with both edges inclusive; z is ignored.
  int PtInRect(const LPoint& p);
  int PtInRect(const tagPOINT& pt) { return PtInRect(LPoint(pt.x, pt.y, 0)); }
  // Union by edge, without normalising either rectangle; a null rectangle
  // takes part like any other.
  void operator|=(const LRect& r);

  double left = 0;    // the smaller x, normally
  double top = 0;     // the smaller y (y points down), normally
  double right = 0;   // the larger x, normally
  double bottom = 0;  // the larger y, normally
};
