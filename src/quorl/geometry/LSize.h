// LSize: a three-component displacement vector in drawing units.
#pragma once

#include <quorl/export.h>

class LPoint;

class QUORL_API LSize {
 public:
  // The vector (cx_, cy_, cz_).
  LSize(double cx_ = 0, double cy_ = 0, double cz_ = 0) : cx(cx_), cy(cy_), cz(cz_) {}

  // Exact comparisons: 1 when every component is exactly 0 / equal.
  int IsNull() const { return cx == 0 && cy == 0 && cz == 0; }
  int operator==(const LSize& s) const { return cx == s.cx && cy == s.cy && cz == s.cz; }

  // Reverses the vector.
  void Invert() {
    cx = -cx;
    cy = -cy;
    cz = -cz;
  }

  // Component-wise sum, difference and scaling.
  LSize operator+(const LSize& s) const { return LSize(cx + s.cx, cy + s.cy, cz + s.cz); }
  LSize operator-(const LSize& s) const { return LSize(cx - s.cx, cy - s.cy, cz - s.cz); }
  LSize operator*(double k) const { return LSize(cx * k, cy * k, cz * k); }
  // Cross product this x s, as a point value.
  LPoint operator*(const LSize& s) const;

  // The point with the vector's components as coordinates.
  operator LPoint() const;
  // Takes the point's three coordinates as the components.
  void operator=(const LPoint& p);

  // The vector's Euclidean length.
  double Length() const;
  // Unsigned angle to s in [0, pi] by the law of cosines; 0 when either
  // vector is null. The quotient goes to acos unclamped, so rounding can
  // give NaN for nearly parallel vectors.
  double Angle(const LSize& s) const;
  // Rotates the vector by angle about the axis through the origin with
  // direction axis (right-hand rule). 0 and no change for a null axis.
  int Rotation(const LPoint& axis, double angle);

  double cx;  // the x component
  double cy;  // the y component
  double cz;  // the z component
};
