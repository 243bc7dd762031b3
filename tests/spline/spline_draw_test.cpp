// Drawing a spline on a small bitmap.
#include "spline_fixture.h"

#include <support/gdi_canvas.h>

#include <quorl/platform/CDC.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using spline_test::DistanceToSpline;
using spline_test::Points;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(LSplineDraw, DrawsEverySpanAlongTheCurve) {
  Canvas canvas(64, 48);
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(4, 40), LPoint(22, 8), LPoint(40, 30), LPoint(60, 6)});
  s.Draw(CDC::FromHandle(canvas.dc()));
  const std::string picture = canvas.Picture(kWhite);

  // Every drawn pixel lies on the curve, and the curve is drawn all along.
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.At(x, y) != kWhite) {
        // This direction catches stray pixels and the next loop catches gaps; neither would notice
        // the other's fault. The 1.5 leaves room for rounding to whole pixels.
        ASSERT_LT(DistanceToSpline(s, LPoint(x, y), 400), 1.5) << x << ", " << y << "\n" << picture;
      }
  for (int i = 0; i < s.m_aBeziers.GetSize(); ++i)
    for (int k = 1; k < 10; ++k) {
      const LPoint q = s.m_aBeziers[i].GetPt(k / 10.0);
      const int cx = static_cast<int>(std::lround(q.x)), cy = static_cast<int>(std::lround(q.y));
      bool near = false;
      // One pixel to either side counts as a hit, as the rounded curve point and the drawn line
      // may land on neighbouring pixels.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || canvas.At(cx + dx, cy + dy) == kBlack;
      EXPECT_TRUE(near) << "span " << i << " at " << k / 10.0 << "\n" << picture;
    }
}

TEST(LSplineDraw, NothingWithFewerThanTwoPoints) {
  Canvas canvas(32, 32);
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(2, 2), LPoint(30, 30)});
  s.UnAssocWithCtlPt(s.m_aCtlPts[1]);  // its span stays
  // One control point is left while the span made from two is still stored, so drawing has to go
  // by the number of control points and not by the spans, or a line would appear.
  s.Draw(CDC::FromHandle(canvas.dc()));
  EXPECT_EQ(canvas.Count(kWhite), 32 * 32);
}

}  // namespace
