// LData and LDataArray: the text forms of the six kinds and their parsing.
#include <quorl/sizing/LData.h>

#include <support/comma_locale.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Restores the class-wide settings that a test changes.
class LDataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    LData::Precision = 1.0;
    LData::maxDenominator = 32;
  }
};

// A value of s steps of 1/denominator inch, half a step past s so that
// the truncation of the count is not at stake.
double inch_steps(int s, int denominator) { return (s + 0.5) * 25.4 / denominator; }

struct TextCase {
  char kind;
  double value;
  const char* text;
};

TEST_F(LDataTest, GetDataWritesEachKindsDisplayForm) {
  // Expected texts by hand from the display rules: mm / 10 for cm, steps
  // of 1/32 inch for inches, mm / 33.33 for Chinese inches.
  const TextCase cases[] = {
      {0, 123, "12.30cm"},
      {0, -123, "-12.30cm"},
      {1, 25.4, "1\""},
      {1, 0, "0\""},
      {1, 38.1, "1[1/2]\""},
      {1, 1000, "39[11/32]\""},  // 1259 steps: 39 inches and 11/32
      {1, -38.1, "-1[-1/2]\""},  // both parts carry the sign
      {1, -12.7, "0[-1/2]\""},
      {1, 38.099999999999994, "1[15/32]\""},  // 47.99... steps truncate to 47
      {1, inch_steps(8, 32), "0[1/4]\""},
      {1, inch_steps(24, 32), "0[3/4]\""},
      {2, 100, "3.00寸"},
      {2, -100, "-3.00寸"},
      {3, 45.7, "45°"},
      {3, -45.7, "-45°"},
      {4, -3.9, "-3"},
      {4, 7, "7"},
      {5, 0.125, "12.50%"},
      {5, -0.125, "-12.50%"},
      {6, 5, ""},
      {-1, 5, ""},
  };
  for (const TextCase& c : cases)
    EXPECT_STREQ(LData(c.value, c.kind).GetData(), c.text)
        << "kind " << int(c.kind) << " value " << c.value;
}

TEST_F(LDataTest, LengthsScaleWithPrecision) {
  LData::Precision = 10.0;
  EXPECT_STREQ(LData(1230.0, 0).GetData(), "12.30cm");
  EXPECT_STREQ(LData(381.0, 1).GetData(), "1[1/2]\"");
  EXPECT_STREQ(LData(1000.0, 2).GetData(), "3.00寸");
  EXPECT_STREQ(LData(45.0, 3).GetData(), "45°");  // angles are not lengths
  LData d("12.3", 0);
  EXPECT_DOUBLE_EQ(d.m_dValue, 1230.0);
}

TEST_F(LDataTest, InchFractionsAreReducedByEachPrimeUpTo53) {
  // With the denominator 2p, p steps are half an inch: reducing p/2p takes
  // the prime p itself.
  for (int p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53}) {
    LData::maxDenominator = 2 * p;
    EXPECT_STREQ(LData(inch_steps(p, 2 * p), 1).GetData(), "0[1/2]\"") << "prime " << p;
  }
  // 90/360 needs 2, 2, 3, 3 and 5.
  LData::maxDenominator = 360;
  EXPECT_STREQ(LData(inch_steps(90, 360) + 25.4, 1).GetData(), "1[1/4]\"");
  // 59 is beyond the primes used, so 59/118 stays as it is.
  LData::maxDenominator = 118;
  EXPECT_STREQ(LData(inch_steps(59, 118), 1).GetData(), "0[59/118]\"");
}

TEST_F(LDataTest, ADenominatorBelowOneShowsWholeInches) {
  for (int d : {0, -4}) {
    LData::maxDenominator = d;
    EXPECT_STREQ(LData(38.1, 1).GetData(), "1\"") << "denominator " << d;
  }
}

TEST_F(LDataTest, ExtremeValuesFormatWithinTheBuffer) {
  const double big = std::numeric_limits<double>::max();
  EXPECT_STREQ(LData(1e300, 4).GetData(), "2147483647");
  EXPECT_STREQ(LData(-1e300, 3).GetData(), "-2147483648°");
  EXPECT_STREQ(LData(std::nan(""), 4).GetData(), "0");
  const std::string cm = LData(-big, 0).GetData();
  EXPECT_EQ(cm.substr(cm.size() - 5), ".00cm");
  EXPECT_EQ(cm.size(), 1 + 308 + 5u);  // sign, 308 digits of max / 10, ".00cm"
  EXPECT_STREQ(LData(big, 1).GetData(), "67108863[31/32]\"");  // the step count stops at INT_MAX
}

struct ParseCase {
  char kind;
  const char* text;
  double value;
};

TEST_F(LDataTest, SetDataParsesNumbersFractionsAndPercent) {
  const ParseCase cases[] = {
      {0, "12.3", 123},
      {1, "1 1/2", 38.099999999999994},  // the double product 25.4 * 1.0 * 1.5
      {1, "3/8", 9.524999999999999},
      {1, "1   3/8", 1.375 * 25.4},  // spaces after the whole part are skipped
      {4, " 3/8", 0.375},            // a leading space: no whole part
      {2, "2", 66.66},
      {3, "45.5", 45.5},
      {4, "-3", -3},
      {4, "1/0", 1},  // a zero denominator: the plain number
      {4, "", 0},
      {4, "abc", 0},
      {5, "12.5%", 0.125},
      {5, "1 1/2%", 0.015},
      {4, "50%", 0.5},  // '%' divides whatever the kind
  };
  for (const ParseCase& c : cases) {
    LData d(99.0, c.kind);
    d.SetData(c.text);
    EXPECT_DOUBLE_EQ(d.m_dValue, c.value) << "kind " << int(c.kind) << " text '" << c.text << "'";
    EXPECT_EQ(d.m_cType, c.kind);
  }
  LData fromNull(nullptr, 0);
  EXPECT_EQ(fromNull.m_dValue, 0.0);
}

// A host that sets a comma-decimal locale reads and shows the same values.
TEST_F(LDataTest, TextsDoNotFollowTheHostsLocale) {
  quorl::test::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << comma.kMissing;
  const LData cm("12.5", 0);
  EXPECT_EQ(cm.m_dValue, 125.0);
  EXPECT_STREQ(cm.GetData(), "12.50cm");
  const LData percent("12.5%", 5);
  EXPECT_EQ(percent.m_dValue, 0.125);
  EXPECT_STREQ(percent.GetData(), "12.50%");
  EXPECT_STREQ(LData(66.66, 2).GetData(), "2.00寸");
  EXPECT_EQ(LData("1 1/2", 1).m_dValue, 25.4 * 1.0 * 1.5);
  EXPECT_EQ(LData("1.5/2", 4).m_dValue, 0.75);
  EXPECT_EQ(LData("1,5", 4).m_dValue, 1.0);  // a comma is never a decimal point
}

TEST_F(LDataTest, ParsedInchesKeepTheExactProduct) {
  LData d("1 1/2", 1);
  EXPECT_EQ(d.m_dValue, 25.4 * 1.0 * 1.5);
  EXPECT_NE(d.m_dValue, 38.1);
  EXPECT_STREQ(d.GetData(), "1[15/32]\"");
  LData p("12.5%", 5);
  EXPECT_EQ(p.m_dValue, 0.125);
  EXPECT_STREQ(p.GetData(), "12.50%");
}

TEST_F(LDataTest, AllValuesShareOneTextBuffer) {
  const LData a(123.0, 0);
  const LData b(45.0, 3);
  const char* first = a.GetData();
  const char* second = b.GetData();
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "45°");
  EXPECT_STREQ(static_cast<const char*>(a), "12.30cm");
}

TEST_F(LDataTest, ArithmeticIgnoresKinds) {
  EXPECT_DOUBLE_EQ(LData(25.4, 1) + LData(10, 0), 35.4);
  EXPECT_EQ(static_cast<double>(LData(-2.5, 5)), -2.5);
  const LData zero(0, 0);  // a number, not a null text
  EXPECT_EQ(zero.m_dValue, 0.0);
  EXPECT_EQ(zero.m_cType, 0);
}

TEST(LDataArray, HoldsFiftyCellsCopiedByValue) {
  LDataArray row;
  for (int i = 0; i < LDataArray::kCellCount; ++i) {
    EXPECT_EQ(row[i].m_dValue, 0.0);
    EXPECT_EQ(row[i].m_cType, 0);
    row[i] = LData(i, 1);
  }
  LDataArray copy;
  copy = row;
  row[49].m_dValue = -1;
  const LDataArray& view = copy;
  EXPECT_EQ(view[49].m_dValue, 49.0);
  EXPECT_EQ(view[0].m_cType, 1);
}

}  // namespace
