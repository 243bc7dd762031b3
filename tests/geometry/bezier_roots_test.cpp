// LBezier's root finders, integrator and stationary parameters, and GaussSolve.
#include <quorl/geometry/GaussSolve.h>
#include <quorl/geometry/LBezier.h>

#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// (t - 0.3)(t - 0.7) in ascending order.
const double kTwoRoots[] = {0.21, -1.0, 1.0};

TEST(BezierRoots, PolynomialUsesAtMostSevenCoefficients) {
  const double c[] = {1, 2, 3, 4, 5, 6, 7, 100};
  EXPECT_EQ(LBezier::fadhrtf(2, c, 2), 1 + 2 * 2 + 3 * 4);
  EXPECT_EQ(LBezier::fadhrtf(2, c, 6), 1 + 4 + 12 + 32 + 80 + 192 + 448);
  EXPECT_EQ(LBezier::fadhrtf(2, c, 7), LBezier::fadhrtf(2, c, 6));
  EXPECT_EQ(LBezier::fadhrtf(2, c, -1), 0);
}

TEST(BezierRoots, ScanFindsEachRootOnce) {
  double x[2];
  double m[2] = {2, 0};
  LBezier::fadhrt(0, 1, 0.02, 1e-6, x, m, kTwoRoots, 2);
  ASSERT_EQ(m[1], 2);
  EXPECT_NEAR(x[0], 0.3, 1e-6);
  EXPECT_NEAR(x[1], 0.7, 1e-6);

  double first[1];
  double one[2] = {1, 0};
  LBezier::fadhrt(0, 1, 0.02, 1e-6, first, one, kTwoRoots, 2);
  ASSERT_EQ(one[1], 1);
  EXPECT_NEAR(first[0], 0.3, 1e-6);
}

TEST(BezierRoots, ScanEndsOnDegenerateSettings) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A tolerance finer than doubles can bracket: the bisection stops where
  // its midpoint no longer moves.
  double x[2];
  double m[2] = {2, 0};
  LBezier::fadhrt(0, 1, 0.02, 1e-300, x, m, kTwoRoots, 2);
  ASSERT_EQ(m[1], 2);
  EXPECT_NEAR(x[0], 0.3, 1e-15);
  EXPECT_NEAR(x[1], 0.7, 1e-15);
  // No step, no wanted roots, a nonsense count: nothing is written.
  for (double wanted : {2.0, 0.0, -3.0, nan}) {
    double none[2] = {-1, -1};
    double mm[2] = {wanted, 7};
    LBezier::fadhrt(0, 1, wanted == 2.0 ? 0.0 : 0.02, 1e-6, none, mm, kTwoRoots, 2);
    EXPECT_EQ(mm[1], 0) << "wanted " << wanted;
    EXPECT_EQ(none[0], -1);
  }
  // The zero polynomial is a root everywhere: the search stops at the count.
  const double zero[] = {0};
  std::vector<double> roots(5);
  double five[2] = {5, 0};
  LBezier::fadhrt(0, 1, 0.02, 1e-6, roots.data(), five, zero, 0);
  EXPECT_EQ(five[1], 5);
  EXPECT_EQ(roots[0], 0);
  EXPECT_NEAR(roots[1], 0.01, 1e-15);  // half a step on after each root
  // A start so far out that a step does not move it.
  double far[2];
  double mf[2] = {2, 0};
  const double c[] = {1, 1};
  LBezier::fadhrt(1e20, 2e20, 0.02, 1e-6, far, mf, c, 1);
  EXPECT_EQ(mf[1], 0);
}

TEST(BezierRoots, LengthInverse) {
  LBezier b(LPoint(0, 0), LPoint(1, 0), LPoint(2, 0), LPoint(3, 0));
  b.Build();
  double z[2];
  double m[2] = {2, 0};
  b.fadhrt2(0, 1, 0.02, 1e-9, z, m, 1.5);
  ASSERT_EQ(m[1], 1);
  EXPECT_NEAR(z[0], 0.5, 1e-9);
}

TEST(BezierRoots, TrapezoidRuleHalvesUntilItSettles) {
  const double four[] = {4, 0, 0, 0, 0};
  EXPECT_EQ(LBezier::bats(0, 1, 1e-6, four), 2.0);
  // sqrt((1 + t^2)^2) = 1 + t^2, whose integral over [0, 1] is 4/3.
  const double square[] = {1, 0, 2, 0, 1};
  EXPECT_NEAR(LBezier::bats(0, 1, 1e-9, square), 4.0 / 3, 1e-8);
  EXPECT_EQ(LBezier::batsf(0.5, square), 1.25);
  // A tolerance that can never be met stops at the largest number of pieces.
  EXPECT_NEAR(LBezier::bats(0, 1, 0.0, square), 4.0 / 3, 1e-9);
}

TEST(BezierRoots, StationaryParameters) {
  double out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(LBezier::GetZhuPtxy(out, 0, 0, 5, 1), 0);
  // The segment (0,0), (0,1), (1,1), (1,0): x = -2t^3 + 3t^2 turns only at
  // 0 and 1; y = -3t^2 + 3t at 0.5.
  EXPECT_EQ(LBezier::GetZhuPtxy(out, -2, 3, 0, 0), 0);
  ASSERT_EQ(LBezier::GetZhuPtxy(out, 0, -3, 3, 0), 1);
  EXPECT_EQ(out[0], 0.5);
  EXPECT_EQ(LBezier::GetZhuPtxy(out, 0, -3, 9, 0), 0);  // t = 1.5 lies outside
  // 3t^2 - 3t + 0.5625 = 3 (t - 0.25)(t - 0.75), both ascending.
  ASSERT_EQ(LBezier::GetZhuPtxy(out, 1, -1.5, 0.5625, 0), 2);
  EXPECT_EQ(out[0], 0.25);
  EXPECT_EQ(out[1], 0.75);
  ASSERT_EQ(LBezier::GetZhuPtxy(out, -1, 1.5, -0.5625, 0), 2);
  EXPECT_EQ(out[0], 0.25);
  EXPECT_EQ(LBezier::GetZhuPtxy(out, 1, -1.5, 1, 0), 0);  // no real root

  LBezier arch(LPoint(0, 0), LPoint(0, 1), LPoint(1, 1), LPoint(1, 0));
  arch.Build();
  ASSERT_EQ(arch.GetZhuPt(out), 1);
  EXPECT_EQ(out[0], 0.5);
  // An S in x and a hump in y: all turns, sorted, equal ones kept.
  LBezier s(LPoint(0, 0), LPoint(3, 1), LPoint(-2, 1), LPoint(1, 0));
  s.Build();
  const int n = s.GetZhuPt(out);
  ASSERT_EQ(n, 3);
  for (int i = 1; i < n; ++i) EXPECT_LE(out[i - 1], out[i]);
  EXPECT_NEAR(out[1], 0.5, 1e-15);
}

TEST(GaussSolve, PivotsCompletely) {
  RecordingMessages messages;
  double a[] = {0, 1, 1, 0};
  double b[] = {2, 3};
  double x[2];
  ASSERT_EQ(GaussSolve(a, b, 2, x), 1);
  EXPECT_EQ(x[0], 3);
  EXPECT_EQ(x[1], 2);
  EXPECT_TRUE(messages.texts.empty());

  std::mt19937 rng(8);
  std::uniform_real_distribution<double> v(-10, 10);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 1 + trial % 6;
    std::vector<double> m(n * n), rhs(n), sol(n);
    for (double& e : m) e = v(rng);
    for (double& e : rhs) e = v(rng);
    std::vector<double> mc(m), rc(rhs);
    ASSERT_EQ(GaussSolve(mc.data(), rc.data(), n, sol.data()), 1);
    for (int i = 0; i < n; ++i) {
      double row = 0;
      for (int j = 0; j < n; ++j) row += m[i * n + j] * sol[j];
      EXPECT_NEAR(row, rhs[i], 1e-8) << "n " << n << " row " << i;
    }
  }
}

TEST(GaussSolve, SingularSystemsShowFail) {
  RecordingMessages messages;
  double a[] = {1, 2, 2, 4};
  double b[] = {1, 1};
  double x[2];
  EXPECT_EQ(GaussSolve(a, b, 2, x), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "fail");

  double zero[] = {0, 0, 0, 0};
  EXPECT_EQ(GaussSolve(zero, b, 2, x), 0);
  double tiny[] = {1e-17};
  double one[] = {1};
  EXPECT_EQ(GaussSolve(tiny, one, 1, x), 0);
  EXPECT_EQ(messages.texts.size(), 3u);
  EXPECT_EQ(GaussSolve(a, b, 0, x), 0);  // no system at all: no message
  EXPECT_EQ(messages.texts.size(), 3u);
}

}  // namespace
