// LRect: its device rectangle, growing, normalising, point test and union.
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/device_units_p.h>

#include <utility>

// Rounds the edges to a device rectangle and does edge arithmetic. Inflate and PtInRect normalise
// first, so even a point test can reorder the stored edges; the union compares them as stored.
LRect::operator tagRECT() const {
  return tagRECT{quorl::detail::RoundToLong(left), quorl::detail::RoundToLong(top),
                 quorl::detail::RoundToLong(right), quorl::detail::RoundToLong(bottom)};
}

void LRect::Inflate(double l, double t, double r, double b) {
  // Without this, reversed edges 10 and 0 inflated by 1 would become 9 and 1, shrinking.
  Normalize();
  left += l;
  top += t;
  right += r;
  bottom += b;
}

void LRect::Normalize() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

int LRect::PtInRect(const LPoint& p) {
  Normalize();
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

void LRect::operator|=(const LRect& r) {
  if (r.left < left) left = r.left;
  if (r.top < top) top = r.top;
  if (r.right > right) right = r.right;
  if (r.bottom > bottom) bottom = r.bottom;
}
