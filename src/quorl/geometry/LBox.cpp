// LBox: growing, normalising and the point test of a box in space.
#include <quorl/geometry/LBox.h>
#include <quorl/geometry/LPoint.h>

#include <utility>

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
