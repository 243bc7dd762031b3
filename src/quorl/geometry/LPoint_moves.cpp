// Point geometry that moves or constructs points: displacements,
// rotations, scalings, mirrors, projections and ratio constructions.
#include <quorl/geometry/LLine.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/geometry_p.h>

#include <cmath>

using quorl::detail::kHalfPi;
using quorl::detail::kPi;
using quorl::detail::sign_of;

namespace {

// Computes where a point lands when moved, turned, scaled, mirrored or projected, and places
// points by ratio. Displacement, Rotation, Scale, Mirror and MapToLine return a new point, while
// RotationBy, ScaleBy, Rx, Ry, Rz, Ro and the FromScale family write to the receiver. Turns about
// a centre shift it to the origin, rotate there and shift back. Mirroring in a line goes through
// MapToLine, and AngleDeuce ends in Displacement.
double axis_length(const LPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

LPoint LPoint::Displacement(double angle, double dist) const {
  // The four axis directions are exact.
  if (angle == 0) return LPoint(x + dist, y, 0);
  if (angle == kPi) return LPoint(x - dist, y, 0);
  // In doubles the cosine of kHalfPi is tiny but not zero, so the general formula would leave a
  // residue in x.
  if (angle == kHalfPi) return LPoint(x, y + dist, 0);
  if (angle == -kHalfPi) return LPoint(x, y - dist, 0);
  return LPoint(x + dist * std::cos(angle), y + dist * std::sin(angle), 0);
}

LPoint LPoint::Displacement(const LPoint& p, double along, double across) const {
  return Displacement(*this, p, along, across);
}

LPoint LPoint::Displacement(const LPoint& p1, const LPoint& p2, double along, double across) const {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y, dz = p2.z - p1.z;
  if (dx == 0 && dy == 0 && dz == 0) return *this;
  if (dz != 0) {
    // A move in space: along the direction only.
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    return LPoint(x + along * dx / len, y + along * dy / len, z + along * dz / len);
  }
  if (dx == 0) {
    const double s = sign_of(dy);
    return LPoint(x + s * across, y + s * along, 0);
  }
  if (dy == 0) {
    const double s = sign_of(dx);
    return LPoint(x + s * along, y - s * across, 0);
  }
  // Here c is length / dx and e is length / dy, signs included; axis-parallel directions returned
  // earlier because they would divide by zero. For d = (3, 4), c = 5/3 and e = 5/4, so along = 5
  // adds (3, 4) and across = 5 adds (4, -3).
  const double r = dy * dy / (dx * dx);
  const double c = sign_of(dx) * std::sqrt(1 + r);
  const double e = sign_of(dy) * std::sqrt(1 / r + 1);
  return LPoint(x + along / c + across / e, y + along / e - across / c, z);
}

LPoint LPoint::Rotation(const LPoint& c, double a) const {
  const double ca = std::cos(a), sa = std::sin(a);
  return LPoint(c.x + (x - c.x) * ca - (y - c.y) * sa, c.y + (x - c.x) * sa + (y - c.y) * ca, z);
}

void LPoint::RotationBy(const LPoint& c, double a) { *this = Rotation(c, a); }

void LPoint::Rx(double a) {
  const double ca = std::cos(a), sa = std::sin(a);
  // Both results need the old y and z, so neither is stored until both exist.
  const double ny = y * ca - z * sa, nz = y * sa + z * ca;
  y = ny;
  z = nz;
}

void LPoint::Ry(double a) {
  const double ca = std::cos(a), sa = std::sin(a);
  const double nz = z * ca - x * sa, nx = z * sa + x * ca;
  z = nz;
  x = nx;
}

void LPoint::Rz(double a) {
  const double ca = std::cos(a), sa = std::sin(a);
  const double nx = x * ca - y * sa, ny = x * sa + y * ca;
  x = nx;
  y = ny;
}

// The centre is copied first: it may be this very point.
void LPoint::Rx(const LPoint& c, double a) {
  const LPoint centre(c);
  Tr(-centre);
  Rx(a);
  Tr(centre);
}

void LPoint::Ry(const LPoint& c, double a) {
  const LPoint centre(c);
  Tr(-centre);
  Ry(a);
  Tr(centre);
}

void LPoint::Rz(const LPoint& c, double a) {
  const LPoint centre(c);
  Tr(-centre);
  Rz(a);
  Tr(centre);
}

int LPoint::Ro(const LPoint& v, double a) {
  const double len = axis_length(v);
  if (len == 0) return 0;
  // Turn v onto +z, rotate about z, turn back.
  const double ax = v.y == 0 && v.z == 0 ? 0.0 : std::atan2(v.y, v.z);
  // Rx(ax) clears the axis's y and Ry(-ay) its x; the last two calls undo them in reverse order.
  // For v = (1, 0, 0), ax = 0 and ay = pi/2, and a = pi/2 takes (0, 1, 0) through (-1, 0, 0) to
  // (0, 0, 1).
  const double ay = std::asin(v.x / len);
  Rx(ax);
  Ry(-ay);
  Rz(a);
  Ry(ay);
  Rx(-ax);
  return 1;
}

int LPoint::Ro(const LPoint& c, const LPoint& v, double a) {
  if (axis_length(v) == 0) return 0;
  // The axis may also be this very point, so it is copied before Tr changes it.
  const LPoint centre(c), axis(v);
  Tr(-centre);
  Ro(axis, a);
  Tr(centre);
  return 1;
}

void LPoint::CalcNormalVector(const LPoint& a, const LPoint& b, LPoint& n) const {
  // The cross product a x b, complete before n is assigned, so n may be a or b.
  n = LPoint(a.y * b.z - b.y * a.z, b.x * a.z - a.x * b.z, a.x * b.y - b.x * a.y);
}

LPoint LPoint::Scale(const LPoint& c, double sx, double sy, double sz) const {
  return LPoint(c.x + (x - c.x) * sx, c.y + (y - c.y) * sy, c.z + (z - c.z) * sz);
}

void LPoint::ScaleBy(const LPoint& c, double sx, double sy, double sz) {
  *this = Scale(c, sx, sy, sz);
}

LPoint LPoint::Mirror(const LPoint& c) const { return LPoint(2 * c.x - x, 2 * c.y - y, 0); }

LPoint LPoint::Mirror(const LPoint& p1, const LPoint& p2) const {
  return Mirror(MapToLine(p1, p2));
}

LPoint LPoint::MapToLine(const LPoint& p1, const LPoint& p2) const {
  if (p1 == p2) return p1;
  if (p1.x == p2.x) return LPoint(p1.x, y, 0);
  if (p1.y == p2.y) return LPoint(x, p1.y, 0);
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  // k is the cross product of the direction and the offset from p1, over the squared length. For
  // (2, 0) and the line from (0, 0) to (2, 2), k = -4 / 8 = -0.5, giving the foot (1, 1).
  const double k = (dx * (y - p1.y) - dy * (x - p1.x)) / (dx * dx + dy * dy);
  return LPoint(x + k * dy, y - k * dx, 0);
}

// s is the distance from p1 over the distance to p2, and must not be -1: between x = 0 and x = 4,
// s = 3 gives 12 / 4 = 3. t shifts sideways in segment lengths.
LPoint LPoint::FromScale(const LPoint& p1, const LPoint& p2, double s, double t) {
  *this = LPoint((p1.x + s * p2.x) / (1 + s) + t * (p2.y - p1.y),
                 (p1.y + s * p2.y) / (1 + s) - t * (p2.x - p1.x), (p1.z + s * p2.z) / (1 + s));
  return *this;
}

LPoint LPoint::FromScaleH(const LPoint& p1, const LPoint& p2, double s, double h) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  double nx = (p1.x + s * p2.x) / (1 + s);
  double ny = (p1.y + s * p2.y) / (1 + s);
  if (h != 0) {
    // A move of h in the direction (dy, -dx) / |d|: to the right of p1->p2.
    if (dx == 0) {
      nx += sign_of(dy) * h;
    } else if (dy == 0) {
      ny -= sign_of(dx) * h;
    } else {
      const double c = sign_of(dx) * std::sqrt(1 + dy * dy / (dx * dx));
      const double e = sign_of(dy) * std::sqrt(dx * dx / (dy * dy) + 1);
      nx += h / e;
      ny -= h / c;
    }
  }
  x = nx;
  y = ny;
  return *this;
}

double LPoint::CalScale4P(const LPoint* q) const {
  // The root of cross(A(t) - this, B(t) - this) = 0 with A, B running along
  // the sides q0->q1 and q2->q3; only the +sqrt root is taken.
  const double s0x = q[1].x - q[0].x, s0y = q[1].y - q[0].y;
  const double s1x = q[3].x - q[2].x, s1y = q[3].y - q[2].y;
  const double s2x = q[0].x - x, s2y = q[0].y - y;
  const double s3x = q[2].x - x, s3y = q[2].y - y;
  const double a = s0x * s1y - s0y * s1x;
  const double b = (s2x * s1y - s2y * s1x) + (s0x * s3y - s0y * s3x);
  const double c = s2x * s3y - s2y * s3x;
  // With parallel sides the quadratic term vanishes and the equation is linear. For sides (0,
  // 0)-(4, 0) and (0, 2)-(4, 2) and the point (1, 1), b = 8 and c = -2 give 0.25.
  if (std::fabs(a) < 1e-7) return -c / b;
  return (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
}

void LPoint::FromScale4P(const LPoint* q, double s, double t) {
  // a and c divide q0->q1 and q2->q3 at s; b and d divide the other two sides at t.
  const LPoint a(q[0].x + s * (q[1].x - q[0].x), q[0].y + s * (q[1].y - q[0].y));
  const LPoint c(q[2].x + s * (q[3].x - q[2].x), q[2].y + s * (q[3].y - q[2].y));
  const LPoint b(q[1].x + t * (q[3].x - q[1].x), q[1].y + t * (q[3].y - q[1].y));
  const LPoint d(q[0].x + t * (q[2].x - q[0].x), q[0].y + t * (q[2].y - q[0].y));
  // Parallel lines leave the point as it was; z is never written.
  LLine(a, c).Intersect(b, d, *this);
}

LPoint LPoint::AngleDeuce(const LPoint& p1, const LPoint& p2, double d) const {
  // A point has no direction to itself, so the other point alone sets the direction.
  if (*this == p2 || p1 == p2) return Displacement(p1, d, 0);
  if (*this == p1) return Displacement(p2, d, 0);
  // The plain mean of the two directions, without a correction across +-pi.
  const double m = (Angle(p2) + Angle(p1)) / 2;
  return Displacement(m, d);
}
