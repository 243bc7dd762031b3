// LSize, LPoint as a value, LRect, LBox and the free operators.
#include <quorl/geometry/LBox.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/LSize.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;

// Stand-ins for the node links; the value operations must never touch them.
LLayer* const kSomeLayer = reinterpret_cast<LLayer*>(std::uintptr_t{0x1000});
// These addresses are only compared. No object lives there, so code that followed either pointer
// would have undefined behaviour.
LSpline* const kSomeSpline = reinterpret_cast<LSpline*>(std::uintptr_t{0x2000});

// Returning a node by value would copy its coordinates only, so the
// fields are set in place.
void SetNodeFields(LPoint& node) {
  // Each value differs from the default, so both a lost field and one copied by mistake show up.
  node.m_dwType = 42;
  node.m_dExtra = 3.5;
  node.m_pLayer = kSomeLayer;
  node.m_pSpline = kSomeSpline;
}

// Checks the state of a point that belongs to no node: zero type and extra value, null links and
// an empty line list.
void ExpectNoNodeFields(const LPoint& p) {
  EXPECT_EQ(p.m_dwType, 0u);
  EXPECT_EQ(p.m_dExtra, 0.0);
  EXPECT_EQ(p.m_pLayer, nullptr);
  EXPECT_EQ(p.m_pSpline, nullptr);
  EXPECT_EQ(p.m_aLines.GetSize(), 0);
}

TEST(LPoint, CopyTakesCoordinatesOnly) {
  LPoint node(1, 2, 3);
  SetNodeFields(node);
  const LPoint copy(node);
  EXPECT_POINT_EQ(copy, LPoint(1, 2, 3));
  ExpectNoNodeFields(copy);
}

// Assignment differs from what a memberwise copy would do in both directions: a node receiving
// coordinates keeps its own fields, and a plain point assigned from a node gains none of them.
TEST(LPoint, AssignmentKeepsTheReceiversNodeFields) {
  LPoint node(1, 2, 3);
  SetNodeFields(node);
  node = LPoint(4, 5, 6);
  EXPECT_POINT_EQ(node, LPoint(4, 5, 6));
  EXPECT_EQ(node.m_dwType, 42u);
  EXPECT_EQ(node.m_dExtra, 3.5);
  EXPECT_EQ(node.m_pLayer, kSomeLayer);
  EXPECT_EQ(node.m_pSpline, kSomeSpline);

  LPoint plain;
  plain = node;
  ExpectNoNodeFields(plain);
}

// A literal 0 is also a null pointer constant and an int converts to double, so these calls check
// that overload resolution settles on the coordinates. The missing z becomes 0.
TEST(LPoint, IntegerAndMixedLiteralsBuildValues) {
  EXPECT_POINT_EQ(LPoint(0, 0), LPoint(0.0, 0.0, 0.0));
  EXPECT_POINT_EQ(LPoint(0, 10, 0), LPoint(0.0, 10.0, 0.0));
  EXPECT_POINT_EQ(LPoint(1.5, 2), LPoint(1.5, 2.0, 0.0));
  EXPECT_POINT_EQ(LPoint(tagPOINT{-3, 4}), LPoint(-3.0, 4.0, 0.0));
  ExpectNoNodeFields(LPoint(0, 10, 0));
}

TEST(LPoint, ArithmeticReadsAndWritesCoordinatesOnly) {
  const LPoint p(1, 2, 3);
  EXPECT_POINT_EQ(p + LSize(1, 1, 1), LPoint(2, 3, 4));
  EXPECT_POINT_EQ(p + LPoint(1, 2, 3), LPoint(2, 4, 6));
  EXPECT_POINT_EQ(p - LSize(1, 1, 1), LPoint(0, 1, 2));
  // The difference of two points is an LSize, whereas a point minus an LSize is again a point.
  EXPECT_TRUE((p - LPoint(0, 0, 1)) == LSize(1, 2, 2));
  EXPECT_POINT_EQ(-p, LPoint(-1, -2, -3));
  EXPECT_POINT_EQ(2 * p, LPoint(2, 4, 6));
  EXPECT_POINT_EQ(p / 2, LPoint(0.5, 1, 1.5));
  // Division by zero is not intercepted. The coordinates are all nonzero, so each becomes
  // infinite; a zero coordinate would give NaN.
  const LPoint byZero = p / 0.0;
  EXPECT_TRUE(std::isinf(byZero.x) && std::isinf(byZero.y) && std::isinf(byZero.z));

  LPoint node(7, 8, 9);
  SetNodeFields(node);
  // The compound operators work in place, so the node fields must survive: z goes from 9 to 10 and
  // then to 8.
  node += LSize(1, 1, 1);
  node -= LSize(0, 0, 2);
  EXPECT_POINT_EQ(node, LPoint(8, 9, 8));
  EXPECT_EQ(node.m_pLayer, kSomeLayer);
  EXPECT_EQ(node.m_dwType, 42u);

  EXPECT_TRUE(LPoint(1, 2, 3) == LPoint(1, 2, 3));
  // Equality is exact in all three coordinates, with no tolerance.
  EXPECT_FALSE(LPoint(1, 2, 3) == LPoint(1, 2, 3.0000001));
}

struct DeviceCase {
  double value;
  LONG expected;
};

// This is not rounding to the nearest for negative values: -2.7 + 0.5 is -2.2, which truncates to
// -2, and -1.5 gives -1. A plain cast of NaN or of a value outside the range is undefined in C++,
// so the last rows fix a definite result for them.
TEST(LPoint, DeviceConversionAddsHalfAndTruncatesTowardZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const DeviceCase cases[] = {
      {2.5, 3},
      {-2.7, -2},
      {-0.3, 0},
      {2.4999, 2},
      {-0.5, 0},
      {-1.5, -1},
      {0.0, 0},
      {2147483646.6, INT32_MAX},
      // Beyond the 32-bit range the value saturates; NaN is the most negative value.
      {1e12, INT32_MAX},
      {-1e12, INT32_MIN},
      {nan, INT32_MIN},
  };
  for (const DeviceCase& c : cases) {
    const tagPOINT pt = LPoint(c.value, c.value, 9);
    EXPECT_EQ(pt.x, c.expected) << "value " << c.value;
    EXPECT_EQ(pt.y, c.expected) << "value " << c.value;
  }
  // Different values in x and y show that each is converted on its own; z is dropped.
  const tagPOINT pt = LPoint(-2.7, 2.5, 9);
  EXPECT_EQ(pt.x, -2);
  EXPECT_EQ(pt.y, 3);
}

TEST(LSize, ComparisonsAndArithmetic) {
  EXPECT_TRUE(LSize().IsNull());
  // IsNull compares exactly, so even a tiny component makes the size non-null.
  EXPECT_FALSE(LSize(0, 0, 1e-300).IsNull());
  EXPECT_TRUE(LSize(1, 2, 3) == LSize(1, 2, 3));
  EXPECT_FALSE(LSize(1, 2, 3) == LSize(1, 2, 4));
  LSize s(1, -2, 3);
  s.Invert();
  EXPECT_TRUE(s == LSize(-1, 2, -3));
  EXPECT_TRUE(LSize(1, 2, 3) + LSize(1, 1, 1) == LSize(2, 3, 4));
  EXPECT_TRUE(LSize(1, 2, 3) - LSize(1, 1, 1) == LSize(0, 1, 2));
  EXPECT_TRUE(LSize(1, 2, 3) * 2 == LSize(2, 4, 6));
  EXPECT_DOUBLE_EQ(LSize(2, 3, 6).Length(), 7.0);

  // Points and sizes convert into each other component by component, cx to x and so on.
  const LPoint asPoint = LSize(1, 2, 3);
  EXPECT_POINT_EQ(asPoint, LPoint(1, 2, 3));
  LSize fromPoint;
  fromPoint = LPoint(4, 5, 6);
  EXPECT_TRUE(fromPoint == LSize(4, 5, 6));
}

// Between two sizes the operator is the cross product, while with a number it scales. Swapping the
// operands flips the sign, as the first two lines show.
TEST(LSize, CrossProductIsThisTimesS) {
  EXPECT_POINT_EQ(LSize(1, 0, 0) * LSize(0, 1, 0), LPoint(0, 0, 1));
  EXPECT_POINT_EQ(LSize(0, 1, 0) * LSize(1, 0, 0), LPoint(0, 0, -1));
  // Hand calculation: (2,3,4) x (5,6,7) = (3*7-6*4, 4*5-7*2, 2*6-3*5).
  EXPECT_POINT_EQ(LSize(2, 3, 4) * LSize(5, 6, 7), LPoint(-3, 6, -3));
}

TEST(LSize, AngleByTheLawOfCosines) {
  // A zero vector has no direction, and the defined answer is 0 instead of the NaN that dividing
  // by its length would bring.
  EXPECT_EQ(LSize(0, 0, 0).Angle(LSize(1, 0, 0)), 0.0);
  EXPECT_EQ(LSize(1, 0, 0).Angle(LSize(0, 0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(LSize(1, 0, 0).Angle(LSize(0, 1, 0)), kPi / 2);
  // Length does not affect the angle. The sides are 1, 3 and 4, so the cosine is (1 + 9 - 16) / 6
  // = -1.
  EXPECT_DOUBLE_EQ(LSize(1, 0, 0).Angle(LSize(-3, 0, 0)), kPi);
  EXPECT_DOUBLE_EQ(LSize(1, 1, 0).Angle(LSize(0, 0, 5)), kPi / 2);
  EXPECT_NEAR(LSize(1, 0, 0).Angle(LSize(1, 1, 0)), kPi / 4, 1e-15);
}

TEST(LSize, RotationAboutAnAxis) {
  LSize s(1, 0, 0);
  // A positive angle follows the right-hand rule, so a quarter turn about +z takes +x to +y. The
  // result needs a tolerance because kPi / 2 is itself rounded.
  EXPECT_EQ(s.Rotation(LPoint(0, 0, 1), kPi / 2), 1);
  EXPECT_NEAR(s.cx, 0, 1e-15);
  EXPECT_NEAR(s.cy, 1, 1e-15);
  EXPECT_NEAR(s.cz, 0, 1e-15);

  LSize unchanged(1, 2, 3);
  // An axis without length is refused with 0 and the vector stays as it was.
  EXPECT_EQ(unchanged.Rotation(LPoint(0, 0, 0), 1.0), 0);
  EXPECT_TRUE(unchanged == LSize(1, 2, 3));
}

// PtInRect modifies the rectangle: it swaps reversed edges before testing, and they stay swapped.
// Right and bottom count as inside, unlike in the Win32 function of the same name.
TEST(LRect, PtInRectNormalisesAndIncludesEveryEdge) {
  LRect r(5, 5, 1, 1);
  EXPECT_EQ(r.PtInRect(LPoint(3, 3)), 1);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.bottom, 5);
  for (const LPoint& edge : {LPoint(1, 3), LPoint(5, 3), LPoint(3, 1), LPoint(3, 5), LPoint(5, 5)})
    EXPECT_EQ(r.PtInRect(edge), 1) << quorl::test::Describe(edge);
  // The edges are inclusive but have no tolerance.
  EXPECT_EQ(r.PtInRect(LPoint(5.0000001, 3)), 0);
  EXPECT_EQ(r.PtInRect(LPoint(3, 0.9999999)), 0);
  EXPECT_EQ(r.PtInRect(tagPOINT{1, 5}), 1);
  EXPECT_EQ(r.PtInRect(tagPOINT{0, 5}), 0);
}

void ExpectRect(const LRect& r, double l, double t, double rt, double b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST(LRect, ConstructionStoresWithoutNormalising) {
  ExpectRect(LRect(LPoint(5, 6), LPoint(1, 2)), 5, 6, 1, 2);
  // The second argument is an offset from the corner here, not another corner: 5 - 1 is 4 and 6 +
  // 2 is 8.
  ExpectRect(LRect(LPoint(5, 6), LSize(-1, 2)), 5, 6, 4, 8);
  // Width and Height are signed, so a reversed rectangle gives negative values until something
  // normalises it.
  EXPECT_EQ(LRect(5, 6, 1, 2).Width(), -4);
  EXPECT_EQ(LRect(5, 6, 1, 2).Height(), -4);
  EXPECT_EQ(LRect().IsRectNull(), 1);
  EXPECT_EQ(LRect(0, 0, 0, 1e-9).IsRectNull(), 0);
}

TEST(LRect, InflateNormalisesThenAdds) {
  LRect grown(0, 0, 10, 10);
  grown.Inflate(2, 3);
  ExpectRect(grown, -2, -3, 12, 13);
  LRect shifted(0, 0, 10, 10);
  // The form with four values adds each one to its edge without changing signs, so equal values
  // move the rectangle instead of growing it.
  shifted.Inflate(1, 1, 1, 1);
  ExpectRect(shifted, 1, 1, 11, 11);
  LRect reversed(10, 10, 0, 0);
  // The edges must be sorted before the amounts are applied. Otherwise 10 - 1 and 0 + 1 would
  // shrink the reversed rectangle.
  reversed.Inflate(1, 1);
  ExpectRect(reversed, -1, -1, 11, 11);
}

TEST(LRect, UnionTakesEachExtremeEdge) {
  LRect a(0, 0, 10, 10);
  a |= LRect(-5, 2, 8, 20);
  ExpectRect(a, -5, 0, 10, 20);
  // A null rectangle is not skipped.
  LRect b(5, 5, 10, 10);
  // A default LRect is null as well, so a union that starts from one always takes in the origin.
  b |= LRect(0, 0, 0, 0);
  ExpectRect(b, 0, 0, 10, 10);
}

TEST(LRect, DeviceRectangleConvertsEachEdge) {
  // The edges follow the same rule as points: 10.49 + 0.5 truncates to 10 and -0.3 + 0.5 to 0.
  // They are not sorted, so top stays greater than bottom.
  const tagRECT r = LRect(-2.7, 2.5, 10.49, -0.3);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 0);
}

TEST(LBox, NormaliseAndContainment) {
  // The constructor keeps the corners as given; the bounds are ordered only by Normalize or by a
  // containment test.
  LBox box(LPoint(1, 5, 9), LPoint(0, 2, 3));
  EXPECT_EQ(box.x1, 1);
  EXPECT_EQ(box.x2, 0);
  box.Normalize();
  const double expected[] = {0, 1, 2, 5, 3, 9};
  const double actual[] = {box.x1, box.x2, box.y1, box.y2, box.z1, box.z2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(actual[i], expected[i]) << "bound " << i;

  LBox reversed(LPoint(1, 5, 9), LPoint(0, 2, 3));
  EXPECT_EQ(reversed.PtInBox(LPoint(1, 2, 9)), 1);  // a corner: bounds inclusive
  EXPECT_EQ(reversed.x1, 0);                        // normalised as a side effect
  // x and y are within bounds and z alone is past 9, so one axis is enough to exclude a point.
  EXPECT_EQ(reversed.PtInBox(LPoint(0.5, 3, 9.5)), 0);

  LBox inflated(LPoint(0, 0, 0), LPoint(1, 1, 1));
  // Each amount is applied to both sides of its axis, so the box grows by twice that amount.
  inflated.Inflate(1, 2, 3);
  EXPECT_EQ(inflated.x1, -1);
  EXPECT_EQ(inflated.x2, 2);
  EXPECT_EQ(inflated.y1, -2);
  EXPECT_EQ(inflated.y2, 3);
  EXPECT_EQ(inflated.z1, -3);
  EXPECT_EQ(inflated.z2, 4);
}

}  // namespace
