// Assertion helpers for points and other geometry values: they print both
// values (and the tolerance) on failure.
#pragma once

#include <quorl/geometry/LPoint.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace quorl::test {

inline std::string Describe(const LPoint& p) {
  std::ostringstream out;
  // Seventeen significant digits tell any two different doubles apart, so values that differ only
  // in the last bit also print differently: 0.1 + 0.2 shows as 0.30000000000000004, and 0.3 as
  // 0.29999999999999999.
  out.precision(17);
  out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return out.str();
}

inline ::testing::AssertionResult PointsNear(const char* aExpr, const char* bExpr,
                                             const char* epsExpr, const LPoint& a, const LPoint& b,
                                             double eps) {
  // The tolerance applies to each axis, not to the distance: with eps 1, points that differ by (1,
  // 1, 1) pass although they are about 1.73 apart. A NaN coordinate makes its comparison false, so
  // it fails.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << aExpr << " = " << Describe(a) << " and " << bExpr << " = " << Describe(b)
         << " differ by more than " << epsExpr << " = " << eps;
}

inline ::testing::AssertionResult PointsEqual(const char* aExpr, const char* bExpr, const LPoint& a,
                                              const LPoint& b) {
  // Compared by value, not by bits: 0.0 equals -0.0, and a NaN is unequal even to itself.
  if (a.x == b.x && a.y == b.y && a.z == b.z) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << aExpr << " = " << Describe(a) << " is not exactly " << bExpr << " = " << Describe(b);
}

}  // namespace quorl::test

// Every coordinate within eps.
#define EXPECT_POINT_NEAR(a, b, eps) EXPECT_PRED_FORMAT3(::quorl::test::PointsNear, a, b, eps)
// The ASSERT forms return from the calling function on failure, so they fit only functions that
// return void.
#define ASSERT_POINT_NEAR(a, b, eps) ASSERT_PRED_FORMAT3(::quorl::test::PointsNear, a, b, eps)
// Every coordinate exactly equal.
#define EXPECT_POINT_EQ(a, b) EXPECT_PRED_FORMAT2(::quorl::test::PointsEqual, a, b)
#define ASSERT_POINT_EQ(a, b) ASSERT_PRED_FORMAT2(::quorl::test::PointsEqual, a, b)
