// Drawing segments, arcs, chains of arcs and Bezier segments on the
// software device context, checked on its pixels.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LArcLines.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LLine.h>
#include <quorl/platform/CDC.h>

#include <support/gdi_canvas.h>
#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Whether any pixel within one pixel of (x, y) is drawn.
bool InkNear(const Canvas& c, double x, double y) {
  // lround rounds halves away from zero, so the 3 by 3 block is centred on the nearest pixel and
  // absorbs a one-pixel difference in how a curve is rasterised.
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = cx + dx, py = cy + dy;
      // The bounds are tested before At is called, so a point close to the border is judged by the
      // pixels that exist. For (0, 0) only four of the nine are read.
      if (px >= 0 && py >= 0 && px < c.width() && py < c.height() && c.At(px, py) != kWhite)
        return true;
    }
  return false;
}

// The ends round to (2, 3) and (10, 3), so the row runs from x 2 to 9. The count of 8 also shows
// that nothing was drawn elsewhere.
TEST(GeometryDraw, LineLeavesOutItsLastPixel) {
  Canvas canvas(16, 8);
  LLine(LPoint(2.4, 2.6), LPoint(10, 2.6)).Draw(CDC::FromHandle(canvas.dc()));
  for (int x = 2; x < 10; ++x) EXPECT_EQ(canvas.At(x, 3), kBlack) << "x " << x;
  EXPECT_EQ(canvas.At(10, 3), kWhite);
  EXPECT_EQ(canvas.Count(kBlack), 8) << canvas.Picture(kWhite);
  LLine().Draw(nullptr);  // no device context: nothing happens
}

// Both arcs share the chord and the circle of radius 20 about (30, 30), so only the turning sense
// tells them apart. Device y grows downwards, which puts (30, 50) below the chord.
TEST(GeometryDraw, ArcIsDrawnInItsTurningSense) {
  // Through (30, 50): the half below the chord on the screen.
  const LArc lower(LPoint(10, 30), LPoint(30, 50), LPoint(50, 30));
  // Through (30, 10): the half above it.
  const LArc upper(LPoint(10, 30), LPoint(30, 10), LPoint(50, 30));
  ASSERT_NE(lower.m_nDirect, upper.m_nDirect);
  for (const LArc* arc : {&lower, &upper}) {
    Canvas canvas(64, 64);
    arc->Draw(CDC::FromHandle(canvas.dc()));
    const bool below = arc == &lower;
    EXPECT_EQ(InkNear(canvas, 30, 50), below) << canvas.Picture(kWhite);
    EXPECT_EQ(InkNear(canvas, 30, 10), !below) << canvas.Picture(kWhite);
    // This point lies on the circle halfway between the left end and the middle of the arc, about
    // (15.9, 44.1) for the lower one. Straight lines through the three defining points would miss
    // it.
    EXPECT_TRUE(
        InkNear(canvas, 30 - 20 / std::sqrt(2.0), 30 + (below ? 1 : -1) * 20 / std::sqrt(2.0)));
    // The whole drawing has to stay on its own side of the chord at y 30, with a little slack for
    // the pixels at the ends.
    const RECT extent = canvas.Extent(kWhite);
    if (below)
      EXPECT_GE(extent.top, 29);
    else
      EXPECT_LE(extent.bottom, 32);
  }
}

TEST(GeometryDraw, ArcOfMoreThanHalfATurnAndDegenerateArc) {
  // A chord near the top of a circle of radius 20 about (32, 32), its arc
  // bulging 35 below the chord: more than half a turn.
  const LArc major(LPoint(20, 16), LPoint(44, 16), -35.0);
  Canvas canvas(64, 64);
  major.Draw(CDC::FromHandle(canvas.dc()));
  // The probes use the arc's own centre and radius. Half a chord of 12 and a bulge of 35 give a
  // radius of (144 + 1225) / 70, about 19.56, so the lowest point is at y 51.
  EXPECT_TRUE(InkNear(canvas, major.m_ptCenter.x, major.m_ptCenter.y + major.m_dRadius));
  // The top of the circle lies in the gap between the two ends. Ink here would mean a full circle
  // or the short arc.
  EXPECT_FALSE(InkNear(canvas, major.m_ptCenter.x, major.m_ptCenter.y - major.m_dRadius))
      << canvas.Picture(kWhite);

  Canvas flat(32, 8);
  // A bulge of zero leaves a straight segment, which also omits its last pixel: x 2 to 19 makes 18
  // pixels.
  LArc(LPoint(2, 4), LPoint(20, 4), 0.0).Draw(CDC::FromHandle(flat.dc()));
  EXPECT_EQ(flat.Count(kBlack), 18);
  EXPECT_EQ(flat.At(2, 4), kBlack);
  EXPECT_EQ(flat.At(20, 4), kWhite);
}

TEST(GeometryDraw, InvertingTwiceRestoresThePicture) {
  Canvas canvas(64, 64);
  canvas.FillNoise(17);
  const auto before = canvas.Pixels();
  CDC* dc = CDC::FromHandle(canvas.dc());
  // R2_NOT inverts the destination, so a second identical pass cancels the first. That works only
  // if Draw keeps this mode and touches the same pixels each time.
  dc->SetROP2(R2_NOT);
  const LArc arc(LPoint(10, 30), LPoint(30, 50), LPoint(50, 30));
  const LBezier b(LPoint(5, 5), LPoint(60, 10), LPoint(0, 50), LPoint(58, 60));
  arc.Draw(dc);
  b.Draw(dc);
  // Without this check, a Draw that did nothing would pass the final comparison.
  EXPECT_NE(canvas.Pixels(), before);
  b.Draw(dc);
  arc.Draw(dc);
  EXPECT_EQ(canvas.Pixels(), before);
}

TEST(GeometryDraw, FlattenedArcFollowsTheDrawnArc) {
  const LArc arc(LPoint(100, 300), LPoint(300, 500), LPoint(500, 300));
  LPoint* pts = nullptr;
  // GetPoints allocates the array and sets the pointer; the caller releases it with delete[].
  const int n = arc.GetPoints(pts);
  ASSERT_GT(n, 4);
  ASSERT_NE(pts, nullptr);
  EXPECT_POINT_NEAR(pts[0], LPoint(100, 300), 1.5);
  EXPECT_POINT_NEAR(pts[n - 1], LPoint(500, 300), 1.5);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(pts[i].Distance(arc.m_ptCenter), arc.m_dRadius, 1.5)
        << quorl::test::Describe(pts[i]);
    EXPECT_GE(pts[i].y, 299) << quorl::test::Describe(pts[i]);  // the half through (300, 500)
    EXPECT_EQ(pts[i].z, 0);
  }
  delete[] pts;

  LPoint* segment = nullptr;
  // With no bulge the result is just the two ends, rounded to whole units: 2.6 becomes 3 and 4.4
  // becomes 4.
  ASSERT_EQ(LArc(LPoint(2.6, 4), LPoint(20, 4.4), 0.0).GetPoints(segment), 2);
  EXPECT_POINT_EQ(segment[0], LPoint(3, 4));
  EXPECT_POINT_EQ(segment[1], LPoint(20, 4));
  delete[] segment;
}

TEST(GeometryDraw, ChainDrawsOneArcPerPair) {
  LArcLines chain;
  LPoint pts[] = {LPoint(5, 40), LPoint(25, 20), LPoint(45, 30), LPoint(60, 10)};
  Canvas single(64, 64);
  chain.m_aPoints.Add(pts[0]);
  chain.m_szStart = LSize(1, -3);
  chain.Build();
  // One point has no partner, so the built chain holds nothing to draw.
  chain.Draw(CDC::FromHandle(single.dc()));
  EXPECT_EQ(single.Count(kBlack), 0);

  for (int i = 1; i < 4; ++i) chain.m_aPoints.Add(pts[i]);
  // The chain is built again after its points change. Four points then give the three arcs that
  // the loop below draws one by one for comparison.
  chain.Build();
  Canvas drawn(64, 64), byArc(64, 64);
  chain.Draw(CDC::FromHandle(drawn.dc()));
  for (int i = 0; i < 3; ++i) chain.m_aArcs[i].Draw(CDC::FromHandle(byArc.dc()));
  EXPECT_EQ(drawn.Pixels(), byArc.Pixels());
  for (const LPoint& p : pts) EXPECT_TRUE(InkNear(drawn, p.x, p.y)) << quorl::test::Describe(p);
}

TEST(GeometryDraw, BezierFollowsTheCurve) {
  const LBezier b(LPoint(4, 60), LPoint(10, 0), LPoint(54, 0), LPoint(60, 60));
  Canvas canvas(64, 64);
  b.Draw(CDC::FromHandle(canvas.dc()));
  // Repeated adding of 0.05 gathers rounding error, so the limit sits above 0.95 to keep the last
  // sample in.
  for (double t = 0.05; t < 0.96; t += 0.05) {
    const LPoint p = b.GetPt(t);
    EXPECT_TRUE(InkNear(canvas, p.x, p.y)) << "t " << t << canvas.Picture(kWhite);
  }
  // Off the curve: its control handles and the inside of the arch.
  EXPECT_FALSE(InkNear(canvas, 10, 2));
  EXPECT_FALSE(InkNear(canvas, 54, 2));
  // The curve peaks at t 0.5 at (32, 15), well above this point, so ink here would suggest a
  // filled shape.
  EXPECT_FALSE(InkNear(canvas, 32, 40));
}

}  // namespace
