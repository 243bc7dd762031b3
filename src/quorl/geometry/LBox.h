// LBox: an axis-parallel box of doubles; the two bounds of each axis are
// adjacent (x1, x2, y1, y2, z1, z2).
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>

class QUORL_API LBox {
 public:
  // Stored as given, without normalising.
  LBox(const LPoint& p1, const LPoint& p2)
      : x1(p1.x), x2(p2.x), y1(p1.y), y2(p2.y), z1(p1.z), z2(p2.z) {}

  // Widens the box by dx, dy and dz on both sides of each axis.
  void Inflate(double dx, double dy, double dz) { Inflate(-dx, dx, -dy, dy, -dz, dz); }
  // Normalises, then adds each value to the bound of the same position.
  void Inflate(double ax1, double ax2, double ay1, double ay2, double az1, double az2);
  void Normalize();
  // Normalises the receiver, then tests with every bound inclusive.
  int PtInBox(const LPoint& p);

  double x1;  // the first x bound (the smaller once normalised)
  double x2;  // the second x bound
  double y1;  // the first y bound
  double y2;  // the second y bound
  double z1;  // the first z bound
  double z2;  // the second z bound
};
