// LLine: crossings and their codes, strip and distance tests, cuts.
#include <quorl/geometry/LLine.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

namespace {

// One row of the table: the other line from a to b, the code expected from Intersect, and the
// crossing in x and y.
struct CrossingCase {
  const char* name;
  LPoint a, b;
  unsigned short code;
  LPoint crossing;
};

// The rows show the code as a set of bits. 0x0001 and 0x0002 mean strictly inside this line and
// the other one. 0x0004 and 0x0008 are this line's start and end, 0x0010 and 0x0020 the other's.
// 0x0040 and 0x0080 lie before and beyond this line, 0x0100 and 0x0200 before and beyond the
// other. Beyond this end but inside the other is thus 0x0082.
TEST(LLine, IntersectCodesEachParameter) {
  const LLine line(LPoint(0, 0), LPoint(10, 0));
  const CrossingCase cases[] = {
      {"proper crossing", LPoint(5, -5), LPoint(5, 5), 0x0003, LPoint(5, 0)},
      {"at the other's start", LPoint(5, 0), LPoint(5, 5), 0x0011, LPoint(5, 0)},
      {"at the other's end", LPoint(5, 5), LPoint(5, 0), 0x0021, LPoint(5, 0)},
      {"beyond this end", LPoint(12, -5), LPoint(12, 5), 0x0082, LPoint(12, 0)},
      {"before this start", LPoint(-2, -5), LPoint(-2, 5), 0x0042, LPoint(-2, 0)},
      {"at this start", LPoint(0, -5), LPoint(0, 5), 0x0006, LPoint(0, 0)},
      {"at this end", LPoint(10, -5), LPoint(10, 5), 0x000A, LPoint(10, 0)},
      {"before the other", LPoint(5, 5), LPoint(5, 10), 0x0101, LPoint(5, 0)},
      {"beyond the other", LPoint(5, 10), LPoint(5, 5), 0x0201, LPoint(5, 0)},
  };
  for (const CrossingCase& c : cases) {
    // The preset values reveal what Intersect writes: x and y are replaced even when the crossing
    // lies outside a segment, as at (12, 0), while the 7 stays.
    LPoint out(99, 99, 7);
    EXPECT_EQ(line.Intersect(c.a, c.b, out), c.code) << c.name;
    // z is never written.
    EXPECT_POINT_EQ(out, LPoint(c.crossing.x, c.crossing.y, 7)) << c.name;
  }
}

TEST(LLine, IntersectRefusesParallelOverlappingAndPointLines) {
  const LLine line(LPoint(0, 0), LPoint(10, 0));
  const LPoint others[][2] = {
      {LPoint(0, 1), LPoint(10, 1)},  // parallel
      {LPoint(5, 0), LPoint(15, 0)},  // collinear, overlapping
      {LPoint(3, 3), LPoint(3, 3)},   // zero length
  };
  for (const auto& o : others) {
    // A return of 0 means there is no single crossing, and the output keeps its preset value, so
    // callers must test the code before using the point.
    LPoint out(1, 2, 3);
    EXPECT_EQ(line.Intersect(o[0], o[1], out), 0);
    EXPECT_POINT_EQ(out, LPoint(1, 2, 3));
  }
  LPoint out(1, 2, 3);
  EXPECT_EQ(LLine(LPoint(4, 4), LPoint(4, 4)).Intersect(LPoint(0, 0), LPoint(9, 9), out), 0);
  EXPECT_POINT_EQ(out, LPoint(1, 2, 3));
}

TEST(LLine, AxisParallelOtherLineGivesItsCoordinateExactly) {
  // t carries rounding here, yet the crossing takes the other line's x and y.
  const LLine line(LPoint(0.1, 0.2), LPoint(0.7, 1.3));
  LPoint out;
  const unsigned short code = line.Intersect(LPoint(0.3, -5), LPoint(0.3, 5), out);
  // The mask keeps only the two strictly-inside bits. Here t is (0.3 - 0.1) / 0.6, a third, which
  // a double cannot hold exactly.
  EXPECT_EQ(code & 0x0003, 0x0003);
  EXPECT_EQ(out.x, 0.3);
  EXPECT_EQ(
      LLine(LPoint(0.1, 0.2), LPoint(0.7, 1.3)).Intersect(LPoint(-5, 0.9), LPoint(5, 0.9), out) &
          0x0003,
      0x0003);
  EXPECT_EQ(out.y, 0.9);
}

TEST(LLine, StripAndDistanceTests) {
  const LLine line(LPoint(0, 0), LPoint(10, 10));
  // IsIn looks only at the position along the line: (-20, 25) projects to 50 on a scale from 0 to
  // 200, so it is inside, while (11, 11) gives 220.
  EXPECT_EQ(line.IsIn(LPoint(-20, 25)), 1);  // far away but between the perpendiculars
  EXPECT_EQ(line.IsOn(LPoint(-20, 25), 1.0), 0);
  EXPECT_EQ(line.IsIn(LPoint(11, 11)), 0);
  EXPECT_EQ(line.IsIn(LPoint(10, 10, 5)), 1);  // an end point, any z... of the strip
  // IsOn also limits the distance. (5, 6) is about 0.71 from the line and passes; (5, 7) is about
  // 1.41 away and fails.
  EXPECT_EQ(line.IsOn(LPoint(5, 6), 1.0), 1);
  EXPECT_EQ(line.IsOn(LPoint(5, 7), 1.0), 0);
  EXPECT_EQ(LLine(LPoint(0, 0), LPoint(0, 10)).IsIn(LPoint(50, 10)), 1);
  EXPECT_EQ(LLine(LPoint(0, 0), LPoint(10, 0)).IsIn(LPoint(-0.001, 3)), 0);
  EXPECT_POINT_NEAR(line.GetPt(LPoint(0, 10)), LPoint(5, 5, 0), 1e-12);
}

TEST(LLine, SplitCutsAtTheFootWithinThreeUnits) {
  const LLine line(LPoint(0, 0), LPoint(10, 0));
  LLine first, second;
  // The cut is made at the foot (4, 0), not at the given point, and a distance of exactly 3 is
  // still accepted.
  ASSERT_EQ(line.Split(first, second, LPoint(4, 3.0)), 1);
  EXPECT_POINT_EQ(first.m_ptStart, LPoint(0, 0));
  EXPECT_POINT_EQ(first.m_ptEnd, LPoint(4, 0));
  EXPECT_POINT_EQ(second.m_ptStart, LPoint(4, 0));
  EXPECT_POINT_EQ(second.m_ptEnd, LPoint(10, 0));

  LLine a(LPoint(1, 1), LPoint(2, 2)), b(LPoint(3, 3), LPoint(4, 4));
  EXPECT_EQ(line.Split(a, b, LPoint(4, 3.01)), 0);
  // This point is on the infinite line but past the end, so distance alone does not allow a cut.
  // After a refusal both outputs keep their values.
  EXPECT_EQ(line.Split(a, b, LPoint(11, 0)), 0);
  EXPECT_POINT_EQ(a.m_ptEnd, LPoint(2, 2));
  EXPECT_POINT_EQ(b.m_ptStart, LPoint(3, 3));

  // The receiver may be one of the outputs.
  LLine self(LPoint(0, 0), LPoint(10, 0));
  LLine rest;
  // Split has to take the original end before it overwrites the receiver; otherwise rest would end
  // at (6, 0) instead of (10, 0).
  ASSERT_EQ(self.Split(self, rest, LPoint(6, -1)), 1);
  EXPECT_POINT_EQ(self.m_ptEnd, LPoint(6, 0));
  EXPECT_POINT_EQ(rest.m_ptEnd, LPoint(10, 0));
}

}  // namespace
