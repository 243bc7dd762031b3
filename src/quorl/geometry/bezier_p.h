// The cubic Bezier arithmetic shared by the segment's sources: Bernstein
// weights and their derivatives, the point and the velocity at t, and the
// polynomials. One formula each, so every caller rounds the same way.
#pragma once

#include <quorl/geometry/LPoint.h>

#include <cmath>

namespace quorl::detail {

struct Vec3 {
  double x, y, z;
};

inline Vec3 to_vec(const LPoint& p) { return Vec3{p.x, p.y, p.z}; }

// B0..B3 at t: (1-t)^3, 3t(1-t)^2, 3t^2(1-t), t^3.
inline void bernstein(double t, double w[4]) {
  const double u = 1 - t;
  w[0] = u * u * u;
  w[1] = 3 * t * u * u;
  w[2] = 3 * t * t * u;
  w[3] = t * t * t;
}

// D0..D3 at t, the derivatives of the weights.
inline void bernstein_derivatives(double t, double w[4]) {
  const double u = 1 - t;
  w[0] = -3 * u * u;
  w[1] = 3 * (1 - 4 * t + 3 * t * t);
  w[2] = 3 * (2 * t - 3 * t * t);
  w[3] = 3 * t * t;
}

inline Vec3 weighted(const Vec3 p[4], const double w[4]) {
  return Vec3{w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
              w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y,
              w[0] * p[0].z + w[1] * p[1].z + w[2] * p[2].z + w[3] * p[3].z};
}

inline Vec3 point_at(const Vec3 p[4], double t) {
  double w[4];
  bernstein(t, w);
  return weighted(p, w);
}

// The speed: the length in space of the velocity at t.
inline double speed_at(const Vec3 p[4], double t) {
  double w[4];
  bernstein_derivatives(t, w);
  const Vec3 v = weighted(p, w);
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// a t^3 + b t^2 + c t + d from the stored coefficients (a, b, c, d).
inline double polynomial_at(const double coef[4], double t) {
  return coef[0] * t * t * t + coef[1] * t * t + coef[2] * t + coef[3];
}

inline double squared_distance(const Vec3& a, const Vec3& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

inline double distance(const Vec3& a, const Vec3& b) { return std::sqrt(squared_distance(a, b)); }

// The two halves of the segment p at t by de Casteljau: first = (P0, Q0,
// R0, S), second = (S, R1, Q2, P3).
inline void split_at(const Vec3 p[4], double t, Vec3 first[4], Vec3 second[4]) {
  const double u = 1 - t;
  auto mix = [u, t](const Vec3& a, const Vec3& b) {
    return Vec3{u * a.x + t * b.x, u * a.y + t * b.y, u * a.z + t * b.z};
  };
  const Vec3 q0 = mix(p[0], p[1]), q1 = mix(p[1], p[2]), q2 = mix(p[2], p[3]);
  const Vec3 r0 = mix(q0, q1), r1 = mix(q1, q2);
  const Vec3 s = mix(r0, r1);
  const Vec3 p0 = p[0], p3 = p[3];  // p may be one of the outputs
  first[0] = p0;
  first[1] = q0;
  first[2] = r0;
  first[3] = s;
  second[0] = s;
  second[1] = r1;
  second[2] = q2;
  second[3] = p3;
}

}  // namespace quorl::detail
