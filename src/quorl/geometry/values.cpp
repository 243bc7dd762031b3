// The value types: LSize, LPoint's conversions and free operators, LRect, LBox.
#include <quorl/geometry/LBox.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/LSize.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// A coordinate in device units: plus 0.5, truncated toward zero. Outside
// the 32-bit range the conversion would be undefined, so it saturates;
// NaN gives the most negative value, as the processor's own conversion does.
LONG to_device_unit(double v) {
  const double shifted = v + 0.5;
  if (std::isnan(shifted)) return INT32_MIN;
  if (shifted >= 2147483648.0) return INT32_MAX;
  // The bound is one below INT32_MIN because truncation goes toward zero: a shifted value of
  // -2147483648.7 still converts to INT32_MIN.
  if (shifted <= -2147483649.0) return INT32_MIN;
  return static_cast<LONG>(shifted);
}

}  // namespace

// Cross product of this and s, in that order; swapping the operands flips the sign of the result.
LPoint LSize::operator*(const LSize& s) const {
  return LPoint(cy * s.cz - s.cy * cz, cz * s.cx - s.cz * cx, cx * s.cy - cy * s.cx);
}

LSize::operator LPoint() const { return LPoint(cx, cy, cz); }

void LSize::operator=(const LPoint& p) {
  cx = p.x;
  cy = p.y;
  cz = p.z;
}

double LSize::Length() const { return std::sqrt(cx * cx + cy * cy + cz * cz); }

// Law of cosines on the triangle formed by the two vectors and their difference, in radians from 0
// to pi: (1,0,0) and (0,1,0) give l3 * l3 of about 2, so acos of about 0, a right angle. A
// zero-length vector has no direction and would divide by zero, so the angle is then 0.
double LSize::Angle(const LSize& s) const {
  const double l1 = Length();
  const double l2 = s.Length();
  const double l3 = (s - *this).Length();
  if (l1 == 0 || l2 == 0) return 0;
  return std::acos((l1 * l1 + l2 * l2 - l3 * l3) / (2 * l1 * l2));
}

int LSize::Rotation(const LPoint& axis, double angle) {
  LPoint p(cx, cy, cz);
  const int done = p.Ro(axis, angle);
  // The size takes the turned coordinates only when Ro returns nonzero; otherwise it keeps its old
  // ones.
  if (done) *this = p;
  return done;
}

LPoint::operator tagPOINT() const { return tagPOINT{to_device_unit(x), to_device_unit(y)}; }

LPoint operator*(double k, const LPoint& p) { return LPoint(k * p.x, k * p.y, k * p.z); }

LPoint operator/(const LPoint& p, double k) { return LPoint(p.x / k, p.y / k, p.z / k); }

LRect::operator tagRECT() const {
  return tagRECT{to_device_unit(left), to_device_unit(top), to_device_unit(right),
                 to_device_unit(bottom)};
}

// The amounts are added to the ordered edges, so growing on all sides takes negative l and t with
// positive r and b. The result is not ordered again.
void LRect::Inflate(double l, double t, double r, double b) {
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

// Reorders the rectangle itself before testing; points on an edge count as inside, and p.z is
// ignored.
int LRect::PtInRect(const LPoint& p) {
  Normalize();
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

// Compares edges as they stand, so both rectangles must already be normalized for the result to
// enclose them.
void LRect::operator|=(const LRect& r) {
  if (r.left < left) left = r.left;
  if (r.top < top) top = r.top;
  if (r.right > right) right = r.right;
  if (r.bottom > bottom) bottom = r.bottom;
}

// Arguments come in low, high pairs per axis, applied after ordering: a negative ax1 and a
// positive ax2 widen the box in x.
void LBox::Inflate(double ax1, double ax2, double ay1, double ay2, double az1, double az2) {
  Normalize();
  x1 += ax1;
  x2 += ax2;
  y1 += ay1;
  y2 += ay2;
  z1 += az1;
  z2 += az2;
}

void LBox::Normalize() {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (z1 > z2) std::swap(z1, z2);
}

int LBox::PtInBox(const LPoint& p) {
  Normalize();
  return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2 && z1 <= p.z && p.z <= z2;
}
