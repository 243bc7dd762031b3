// The crossing index of a segment on its own: the pieces it finds near a
// rectangle and the edges it lets through must include every place where
// the curve itself lies, at every size of curve.
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/crossing_index_p.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using quorl::detail::CrossingIndex;
using quorl::detail::Vec3;

constexpr int kSubPieces = 256;  // the index's finest pieces of [0, 1]

LBezier RandomBuilt(std::mt19937& rng, double size) {
  std::uniform_real_distribution<double> c(0, size);
  LBezier b(LPoint(c(rng), c(rng)), LPoint(c(rng), c(rng)), LPoint(c(rng), c(rng)),
            LPoint(c(rng), c(rng)));
  b.Build();
  return b;
}

double RootTolerance(const LBezier& b) {
  const LPoint* p = b.m_ptCtrl;
  return 1 / (p[0].Distance(p[1]) + p[1].Distance(p[2]) + p[2].Distance(p[3]));
}

// Whether the list holds a sub-piece that contains t (at a boundary, either side).
bool ListsPieceOf(const CrossingIndex::Near& near, double t) {
  const int inside = std::min(kSubPieces - 1, static_cast<int>(t * kSubPieces));
  for (int i = 0; i < near.count; ++i) {
    const double from = static_cast<double>(near.sub[i]) / kSubPieces;
    const double to = static_cast<double>(near.sub[i] + 1) / kSubPieces;
    if (near.sub[i] == inside || (from <= t && t <= to)) return true;
  }
  return false;
}

// For points of random curves: a small rectangle around the point lists the
// sub-piece that holds its parameter (or leaves every piece to the views),
// and the vertical edge of a rectangle through the point may be crossed,
// with a horizon past the parameter.
TEST(CrossingIndex, EveryPointOfTheCurveIsNearItsRectangleAndEdge) {
  std::mt19937 rng(71);
  const double sizes[] = {1000, 40, 3, 1e5};
  for (int i = 0; i < 120; ++i) {
    const double size = sizes[i % 4];
    const LBezier curve = RandomBuilt(rng, size);
    const CrossingIndex index(curve, RootTolerance(curve));
    // The ends of sub-pieces and points between them.
    for (int k = 0; k <= 2 * kSubPieces; ++k) {
      const double t = k % 2 ? (k + 0.37) / (2 * kSubPieces) : k / (2.0 * kSubPieces);
      const LPoint p = curve.GetPt(t);
      const std::string what = "curve " + std::to_string(i) + " t " + std::to_string(t);
      const Vec3 a{p.x - 0.3, p.y - 0.2, 0}, b{p.x + 0.3, p.y + 0.2, 0};
      const auto around = index.Around(a, b);
      ASSERT_TRUE(around.all || ListsPieceOf(around, t)) << what;

      const Vec3 low{p.x, p.y - 5, 0}, high{p.x + 1, p.y + 5, 0};
      const auto near = index.Around(low, high);
      const Vec3 top{low.x, high.y, 0};
      const auto view = index.View(top, low, false, low.y, high.y, near);
      ASSERT_TRUE(view.mayCross) << what;
      ASSERT_GE(view.horizon, t) << what;
    }
  }
}

// Rectangles far from the curve, on either side of its bounding box, have
// no piece near them.
TEST(CrossingIndex, RectanglesAwayFromTheCurveHaveNothingNear) {
  std::mt19937 rng(72);
  for (int i = 0; i < 50; ++i) {
    const LBezier curve = RandomBuilt(rng, 1000);
    const CrossingIndex index(curve, RootTolerance(curve));
    const double offsets[][2] = {{-5000, 0}, {5000, 0}, {0, -5000}, {0, 5000}};
    for (const auto& d : offsets) {
      const Vec3 a{d[0] + 400, d[1] + 400, 0}, b{d[0] + 600, d[1] + 600, 0};
      const auto near = index.Around(a, b);
      EXPECT_FALSE(near.all) << i;
      EXPECT_EQ(near.count, 0) << i;
    }
  }
}

}  // namespace
