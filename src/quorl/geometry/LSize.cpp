// LSize: the cross product, conversions to and from points, length, the
// angle between two vectors and rotation about an axis.
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSize.h>

#include <cmath>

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
  if (done) *this = p;
  return done;
}
