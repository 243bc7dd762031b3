// LArc: constructions, height, circle crossings, concentric arcs, hit tests;
// LArcLines: chains of tangent arcs.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LArcLines.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Unit tangent of an arc at one of its points, in its direction of travel.
LSize TangentAt(const LArc& arc, const LPoint& at) {
  if (arc.m_dRadius == 0) {
    const LSize chord = arc.m_ptEnd - arc.m_ptStart;
    return chord * (1 / chord.Length());
  }
  const LSize r = at - arc.m_ptCenter;
  const LSize t =
      arc.m_nDirect == LArc::kCounterClockwise ? LSize(-r.cy, r.cx) : LSize(r.cy, -r.cx);
  return t * (1 / t.Length());
}

void ExpectSameArc(const LArc& a, const LArc& b, double eps) {
  EXPECT_POINT_NEAR(a.m_ptCenter, b.m_ptCenter, eps);
  EXPECT_NEAR(a.m_dRadius, b.m_dRadius, eps);
  EXPECT_EQ(a.m_nDirect, b.m_nDirect);
  EXPECT_POINT_NEAR(a.m_ptStart, b.m_ptStart, eps);
  EXPECT_POINT_NEAR(a.m_ptEnd, b.m_ptEnd, eps);
}

TEST(LArc, ThroughThreePoints) {
  const LArc arc(LPoint(0, 0), LPoint(5, 5), LPoint(10, 0));
  EXPECT_POINT_EQ(arc.m_ptCenter, LPoint(5, 0));
  EXPECT_EQ(arc.m_dRadius, 5);
  EXPECT_POINT_EQ(arc.m_ptStart, LPoint(0, 0));
  EXPECT_POINT_EQ(arc.m_ptEnd, LPoint(10, 0));
  EXPECT_EQ(arc.m_nDirect, LArc::kClockwise);  // the middle lies left of the chord
  EXPECT_EQ(arc.GetHeight(), -5);

  const LArc mirrored(LPoint(0, 0), LPoint(5, -5), LPoint(10, 0));
  EXPECT_EQ(mirrored.m_nDirect, LArc::kCounterClockwise);
  EXPECT_EQ(mirrored.GetHeight(), 5);
}

TEST(LArc, OverAChordWithAHeight) {
  const LArc arc(LPoint(0, 0), LPoint(10, 0), 2.0);
  // Hand calculation: R = (25 + 4) / (2 * 2) = 7.25, centre 7.25 - 2 above the chord.
  EXPECT_POINT_NEAR(arc.m_ptCenter, LPoint(5, 5.25), 1e-12);
  EXPECT_NEAR(arc.m_dRadius, 7.25, 1e-12);
  EXPECT_EQ(arc.m_nDirect, LArc::kCounterClockwise);
  EXPECT_NEAR(arc.m_ptCenter.Distance(LPoint(5, -2)), arc.m_dRadius, 1e-12);
  EXPECT_NEAR(arc.GetHeight(), 2.0, 1e-12);
}

TEST(LArc, CollinearPointsGiveTheDegenerateArc) {
  const LArc flat(LPoint(0, 0), LPoint(10, 0), 0.0);
  EXPECT_EQ(flat.m_dRadius, 0);
  EXPECT_EQ(flat.GetHeight(), 0);
  EXPECT_POINT_EQ(flat.m_ptStart, LPoint(0, 0));
  EXPECT_POINT_EQ(flat.m_ptEnd, LPoint(10, 0));

  // Less than a hair out of line: the determinant 2 * 10 * 0.00004 is below 0.001.
  LArc reused(LPoint(0, 0), LPoint(5, 5), LPoint(10, 0));
  reused.Set(LPoint(1, 1, 3), LPoint(6, 1.00004, 0), LPoint(11, 1, 0));
  EXPECT_EQ(reused.m_dRadius, 0);
  EXPECT_POINT_EQ(reused.m_ptCenter, LPoint(1, 1, 3));  // the first point, z included
  // The ends are the new ones, not those of the arc before.
  EXPECT_POINT_EQ(reused.m_ptStart, LPoint(1, 1, 3));
  EXPECT_POINT_EQ(reused.m_ptEnd, LPoint(11, 1, 0));

  const LArc justOut(LPoint(0, 0), LPoint(5, 0.0001), LPoint(10, 0));
  EXPECT_GT(justOut.m_dRadius, 0);
}

TEST(LArc, SetHeightOfGetHeightRebuildsTheArc) {
  const LPoint chords[][2] = {
      {LPoint(0, 0), LPoint(10, 0)}, {LPoint(3, -2), LPoint(-4, 9)}, {LPoint(0, 0), LPoint(0, 10)}};
  // Below, at and beyond half a turn (a half turn has height 5 on the first chord), both sides.
  const double heights[] = {0.5, 2, 4.9, 5, 7, 30, -0.5, -2, -5, -7, -30};
  for (const auto& chord : chords) {
    for (double h : heights) {
      const LArc arc(chord[0], chord[1], h);
      EXPECT_NEAR(arc.GetHeight(), h, 1e-9) << "height " << h;
      LArc rebuilt(arc);
      rebuilt.SetHeight(arc.GetHeight());
      ExpectSameArc(rebuilt, arc, 1e-9);
    }
  }
  // Arcs through three points, either sense, less and more than half a turn.
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> coord(-100, 100);
  for (int i = 0; i < 200; ++i) {
    const LArc arc(LPoint(coord(rng), coord(rng)), LPoint(coord(rng), coord(rng)),
                   LPoint(coord(rng), coord(rng)));
    if (arc.m_dRadius == 0 || arc.m_dRadius > 1e4) continue;
    const LArc rebuilt(arc.m_ptStart, arc.m_ptEnd, arc.GetHeight());
    ExpectSameArc(rebuilt, arc, 1e-6 * arc.m_dRadius);
  }
}

TEST(LArc, RaisedEndsGiveTheCircleOfTheirPlan) {
  // Hand calculation: chord 100, height 20: R = (50^2 + 20^2) / (2 * 20) = 72.5,
  // whatever height above the plane both ends have.
  for (double z : {0.0, 30.0, -200.0}) {
    SCOPED_TRACE(z);
    const LArc arc(LPoint(0, 0, z), LPoint(100, 0, z), 20.0);
    EXPECT_NEAR(arc.m_dRadius, 72.5, 1e-9);
    EXPECT_NEAR(arc.GetHeight(), 20.0, 1e-9);
    LArc rebuilt(arc);
    rebuilt.SetHeight(arc.GetHeight());
    ExpectSameArc(rebuilt, arc, 1e-9);
  }
}

TEST(LArc, RoundingACorner) {
  const double h = 10 * std::sqrt(2.0) - 10;
  const LArc arc(LPoint(0, 0), LPoint(10, 0), LPoint(0, 10), h);
  EXPECT_POINT_NEAR(arc.m_ptCenter, LPoint(10, 10), 1e-12);
  EXPECT_NEAR(arc.m_dRadius, 10, 1e-12);
  EXPECT_POINT_NEAR(arc.m_ptStart, LPoint(10, 0), 1e-12);
  EXPECT_POINT_NEAR(arc.m_ptEnd, LPoint(0, 10), 1e-12);
  EXPECT_EQ(arc.m_nDirect, LArc::kClockwise);
  // The arc touches both legs and comes within h of the corner.
  EXPECT_NEAR(arc.m_ptCenter.Distance(LPoint(0, 0)) - arc.m_dRadius, h, 1e-12);

  const LArc other(LPoint(0, 0), LPoint(0, 10), LPoint(10, 0), h);
  EXPECT_EQ(other.m_nDirect, LArc::kCounterClockwise);

  // A leg of zero length: nothing to round.
  const LArc none(LPoint(2, 3), LPoint(2, 3), LPoint(0, 10), 1.0);
  EXPECT_EQ(none.m_dRadius, 0);
  EXPECT_POINT_EQ(none.m_ptStart, LPoint(2, 3));
  EXPECT_POINT_EQ(none.m_ptEnd, LPoint(2, 3));
}

LArc Circle(double cx, double cy, double r) {
  LArc c;
  c.m_ptCenter = LPoint(cx, cy);
  c.m_dRadius = r;
  return c;
}

TEST(LArc, CircleAndLine) {
  LPoint out[2];
  EXPECT_EQ(Circle(0, 0, 5).Intersect(LPoint(0, -10), LPoint(0, 10), out), 2);
  EXPECT_POINT_EQ(out[0], LPoint(0, 5));
  EXPECT_POINT_EQ(out[1], LPoint(0, -5));
  EXPECT_EQ(Circle(0, 0, 0).Intersect(LPoint(0, -10), LPoint(0, 10), out), 1);
  EXPECT_POINT_EQ(out[0], LPoint(0, 0));
  EXPECT_POINT_EQ(out[1], LPoint(0, 0));
  // A horizontal line; the whole line counts, not only p-q.
  EXPECT_EQ(Circle(1, 0, 5).Intersect(LPoint(20, 3), LPoint(30, 3), out), 2);
  EXPECT_POINT_EQ(out[0], LPoint(5, 3));
  EXPECT_POINT_EQ(out[1], LPoint(-3, 3));

  LPoint untouched[2] = {LPoint(7, 7), LPoint(8, 8)};
  EXPECT_EQ(Circle(0, 0, 5).Intersect(LPoint(6, 0), LPoint(6, 1), untouched), 0);
  EXPECT_EQ(Circle(0, 0, 5).Intersect(LPoint(0, 6), LPoint(1, 6), untouched), 0);
  EXPECT_EQ(Circle(0, 0, 5).Intersect(LPoint(1, 1), LPoint(1, 1), untouched), 0);
  EXPECT_POINT_EQ(untouched[0], LPoint(7, 7));
  EXPECT_POINT_EQ(untouched[1], LPoint(8, 8));

  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coord(-20, 20);
  const LArc circle = Circle(1, 2, 8);
  for (int i = 0; i < 200; ++i) {
    const LPoint p(coord(rng), coord(rng)), q(coord(rng), coord(rng));
    const int n = circle.Intersect(p, q, out);
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(out[k].Distance(circle.m_ptCenter), 8, 1e-9)
          << quorl::test::Describe(p) << quorl::test::Describe(q);
      EXPECT_NEAR(out[k].Distance(p, q), 0, 1e-9);
    }
    // A line misses exactly when it passes farther than the radius.
    const double offCentre = std::fabs(circle.m_ptCenter.Distance(p, q));
    if (std::fabs(offCentre - 8) > 1e-9) {
      EXPECT_EQ(n == 0, offCentre > 8);
    }
  }
}

TEST(LArc, CircleAndCircle) {
  LPoint out[2];
  EXPECT_EQ(Circle(0, 0, 5).Intersect(Circle(10, 0, 5), out), 1);  // touching
  EXPECT_POINT_EQ(out[0], LPoint(5, 0));
  EXPECT_POINT_EQ(out[1], LPoint(5, 0));
  LPoint untouched[2] = {LPoint(7, 7), LPoint(8, 8)};
  EXPECT_EQ(Circle(1, 1, 5).Intersect(Circle(1, 1, 3), untouched), 0);
  EXPECT_EQ(Circle(1, 1, 5).Intersect(Circle(1, 1, 5), untouched), 0);  // coincident
  EXPECT_EQ(Circle(0, 0, 5).Intersect(Circle(20, 0, 5), untouched), 0);
  EXPECT_EQ(Circle(0, 0, 5).Intersect(Circle(3, 4, 50), untouched), 0);  // one inside the other
  EXPECT_POINT_EQ(untouched[0], LPoint(7, 7));

  const LArc pairs[][2] = {{Circle(0, 0, 5), Circle(6, 0, 5)},
                           {Circle(0, 0, 5), Circle(3, 4, 4)},
                           {Circle(-2, 7, 9), Circle(4, -1, 6)}};
  for (const auto& pair : pairs) {
    ASSERT_EQ(pair[0].Intersect(pair[1], out), 2);
    for (const LPoint& p : out) {
      EXPECT_NEAR(p.Distance(pair[0].m_ptCenter), pair[0].m_dRadius, 1e-9);
      EXPECT_NEAR(p.Distance(pair[1].m_ptCenter), pair[1].m_dRadius, 1e-9);
    }
  }
}

TEST(LArc, ConcentricArcKeepsToOneSideOfTravel) {
  // Half circles of radius 10 about the origin, one in each sense.
  const LArc counter(LPoint(10, 0), LPoint(0, 10), LPoint(-10, 0));
  const LArc clockwise(LPoint(10, 0), LPoint(0, -10), LPoint(-10, 0));
  ASSERT_EQ(counter.m_nDirect, LArc::kCounterClockwise);
  ASSERT_EQ(clockwise.m_nDirect, LArc::kClockwise);

  const LArc in = counter.Displacement(2);
  EXPECT_NEAR(in.m_dRadius, 8, 1e-12);
  EXPECT_POINT_NEAR(in.m_ptStart, LPoint(8, 0), 1e-12);
  EXPECT_POINT_NEAR(in.m_ptEnd, LPoint(-8, 0), 1e-12);
  EXPECT_POINT_EQ(in.m_ptCenter, counter.m_ptCenter);
  EXPECT_EQ(in.m_nDirect, counter.m_nDirect);

  const LArc out = clockwise.Displacement(2);
  EXPECT_NEAR(out.m_dRadius, 12, 1e-12);
  EXPECT_POINT_NEAR(out.m_ptStart, LPoint(12, 0), 1e-12);
}

TEST(LArc, HitTestsFollowTheSweep) {
  // From (10, 0) to (0, 10) about the origin: counter-clockwise the quarter
  // through the first quadrant, clockwise the other three quarters.
  LArc quarter;
  quarter.m_ptStart = LPoint(10, 0);
  quarter.m_ptEnd = LPoint(0, 10);
  quarter.m_dRadius = 10;
  quarter.m_nDirect = LArc::kCounterClockwise;
  EXPECT_EQ(quarter.IsOnArc(LPoint(5, 5)), 1);
  EXPECT_EQ(quarter.IsOnArc(LPoint(50, 50)), 1);  // the distance does not count
  EXPECT_EQ(quarter.IsOnArc(LPoint(-5, -5)), 0);
  EXPECT_EQ(quarter.IsOnArc(LPoint(20, 0)), 0);  // the ray through the start
  LArc major(quarter);
  major.m_nDirect = LArc::kClockwise;
  EXPECT_EQ(major.IsOnArc(LPoint(5, 5)), 0);
  EXPECT_EQ(major.IsOnArc(LPoint(-5, -5)), 1);
  EXPECT_EQ(major.IsOnArc(LPoint(20, 0)), 1);

  // (7.2, 7.2) lies 0.18 outside the circle.
  EXPECT_EQ(quarter.IsOn(LPoint(7.2, 7.2), 0.5), 1);
  EXPECT_EQ(quarter.IsOn(LPoint(7.2, 7.2), 0.1), 0);
  EXPECT_EQ(quarter.IsOn(LPoint(-7.1, -7.1), 0.5), 0);  // on the circle, not on the arc
  EXPECT_EQ(major.IsOn(LPoint(-7.1, -7.1), 0.5), 1);
  EXPECT_EQ(quarter.IsOn(LPoint(0, 0), 20), 0);  // the centre has no direction
}

TEST(LArcLines, ChainPassesThroughItsPointsAlongTheTangents) {
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> turn(-0.6, 0.6), step(60, 120);
  for (int trial = 0; trial < 50; ++trial) {
    LArcLines chain;
    double heading = turn(rng) * 5, x = 0, y = 0;
    const int n = 6;
    for (int i = 0; i < n; ++i) {
      LPoint p(x, y);
      chain.m_aPoints.Add(p);
      heading += turn(rng);
      const double len = step(rng);
      x += len * std::cos(heading);
      y += len * std::sin(heading);
    }
    const LSize first = chain.m_aPoints[1] - chain.m_aPoints[0];
    chain.m_szStart = LSize(first.cy, -first.cx) * 0.02 + first * 0.02;  // leaves turned aside
    chain.Build();
    ASSERT_EQ(chain.m_aArcs.GetSize(), n - 1);
    const LSize startDir = chain.m_szStart * (1 / chain.m_szStart.Length());
    const LSize leaving = TangentAt(chain.m_aArcs[0], chain.m_aPoints[0]);
    EXPECT_NEAR(leaving.cx * startDir.cx + leaving.cy * startDir.cy, 1, 1e-9) << "trial " << trial;
    for (int i = 0; i < n - 1; ++i) {
      const LArc& arc = chain.m_aArcs[i];
      EXPECT_POINT_EQ(arc.m_ptStart, chain.m_aPoints[i]);
      EXPECT_POINT_EQ(arc.m_ptEnd, chain.m_aPoints[i + 1]);
      if (i + 1 < n - 1) {
        const LSize arriving = TangentAt(arc, arc.m_ptEnd);
        const LSize next = TangentAt(chain.m_aArcs[i + 1], chain.m_aArcs[i + 1].m_ptStart);
        EXPECT_NEAR(arriving.cx * next.cx + arriving.cy * next.cy, 1, 1e-9)
            << "trial " << trial << " joint " << i + 1;
      }
    }
  }
}

TEST(LArcLines, StraightOnAndShortChains) {
  LArcLines single;
  LPoint only(1, 2);
  single.m_aPoints.Add(only);
  single.m_szStart = LSize(1, 0);
  single.Build();
  EXPECT_EQ(single.m_aArcs.GetSize(), 0);

  // The second point lies on the start tangent: a straight piece, after
  // which the chain bends on along the same tangent.
  LArcLines line;
  LPoint pts[] = {LPoint(0, 0), LPoint(10, 0), LPoint(20, 5)};
  for (LPoint& p : pts) line.m_aPoints.Add(p);
  line.m_szStart = LSize(2, 0);
  line.Build();
  ASSERT_EQ(line.m_aArcs.GetSize(), 2);
  EXPECT_EQ(line.m_aArcs[0].m_dRadius, 0);
  EXPECT_POINT_EQ(line.m_aArcs[0].m_ptEnd, LPoint(10, 0));
  const LArc& bend = line.m_aArcs[1];
  EXPECT_GT(bend.m_dRadius, 0);
  EXPECT_NEAR(bend.m_ptCenter.x, 10, 1e-9);  // the centre lies on the normal at (10, 0)
  const LSize leaving = TangentAt(bend, bend.m_ptStart);
  EXPECT_NEAR(leaving.cx, 1, 1e-9);
}

}  // namespace
