// LFormula: terms, factors, the constant solved from a value, per-size
// adjustments, negation and the formula's text.
#include <quorl/sizing/LFormula.h>
#include <quorl/sizing/LSizeTable.h>

#include <support/comma_locale.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A chart of eight sizes with A = 400 and B = 900 (kind 0: 40 and 90 cm)
// in every size, size 0 current; formula F reads B / 4 + 10.
class LFormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int g = 0; g < 8; ++g) table.AddGroup(("S" + std::to_string(g)).c_str());
    table.AddItem("A", 1);
    table.AddItem("B", 1);
    for (int g = 0; g < 8; ++g) {
      table.SetData(LData(400.0, 0), g, 0);
      table.SetData(LData(900.0, 0), g, 1);
    }
    // The table pointer is static and thus shared by all formulas. It has to be set before
    // AddItem, which refuses to add a term without a table that has data.
    LFormula::pSizeTable = &table;
    ASSERT_EQ(f.AddItem(), 1);
    // AddItem has filled in the default term A / 4 with a plus sign; changing the item and the
    // constant is enough to get B / 4 + 10.
    f.m_strItem[0] = "B";
    f.m_dataConst.m_dValue = 10;
  }
  // The table dies with the fixture, so the static pointer is cleared to keep it from dangling
  // into later tests.
  void TearDown() override { LFormula::pSizeTable = nullptr; }

  LSizeTable table;
  LFormula f{"F"};
};

TEST_F(LFormulaTest, NewTermReadsTheFirstItemOverFour) {
  LFormula g;
  EXPECT_EQ(g.GetItemNum(), 0);
  EXPECT_EQ(g.GetActive(), 1);
  EXPECT_EQ(g.m_aAdjust.GetSize(), 5);
  EXPECT_EQ(g.AddItem(), 1);
  EXPECT_EQ(g.m_strItem[0], "A");
  EXPECT_EQ(g.m_strFactor[0], "4");
  EXPECT_EQ(g.m_cMulOp[0], '/');
  EXPECT_EQ(g.m_cOp[0], '+');
  // A of size 0 is 400, so the default term gives 400 / 4 = 100; the constant of a new formula
  // adds nothing.
  EXPECT_EQ(g.Value(0, 0).m_dValue, 100.0);
}

TEST_F(LFormulaTest, OneTermValueAndText) {
  const LData v = f.Value(0, 0);
  EXPECT_EQ(v.m_dValue, 235.0);  // 900 / 4 + 10
  EXPECT_EQ(v.m_cType, 0);
  EXPECT_STREQ(f.GetText(), "F = 23.50cm(B/4+1.00cm)");
  // Entry 0 of m_cOp is the sign in front of the constant, not of the term: 225 - 10 = 215. Size
  // -1 stands for the table's current size, here 0.
  f.m_cOp[0] = '-';
  EXPECT_EQ(f.Value(-1, 0).m_dValue, 215.0);
  EXPECT_STREQ(f.GetText(), "F = 21.50cm(B/4-1.00cm)");
}

// The newer term comes first in the sum, and m_cOp[1] joins it to term 0: A / 2 - B / 4 + 10 = 200
// - 225 + 10 = -15, shown as -1.50cm. An empty name drops the "F = " prefix from the text.
TEST_F(LFormulaTest, TwoTermsAddOrSubtractTermZero) {
  ASSERT_EQ(f.AddItem(), 1);
  f.m_strFactor[1] = "2";  // term 1: A / 2 = 200
  EXPECT_EQ(f.Value(0, 0).m_dValue, 200.0 + 225.0 + 10.0);
  f.m_cOp[1] = '-';
  EXPECT_EQ(f.Value(0, 0).m_dValue, 200.0 - 225.0 + 10.0);
  f.m_strName.Empty();
  EXPECT_STREQ(f.GetText(), "-1.50cm(A/2-B/4+1.00cm)");
  EXPECT_EQ(f.AddItem(), 0);  // two terms at most
  EXPECT_EQ(f.RemoveItem(), 1);
  // Term 1 is the one removed. Its '-' remains in m_cOp[1] but has no effect while a single term
  // is left, so the result is 225 + 10 again.
  EXPECT_EQ(f.Value(0, 0).m_dValue, 235.0);  // the join sign no longer applies
}

// A fraction is worked out before it is applied, so dividing by "3/4" gives 900 / 0.75 = 1200. "0"
// with '/' becomes 900 * 0 = 0, and "1/0" counts as 1, which leaves 900. Both '*' and 'x'
// multiply.
TEST_F(LFormulaTest, FactorsAreNumbersOrFractions) {
  struct Case {
    const char* factor;
    char mulOp;
    double term;  // of B = 900
  };
  const Case cases[] = {
      {"4", '/', 225},    {"1/4", '*', 225}, {"3/4", '/', 1200},
      {"2", '*', 1800},   {"0", '/', 0},  // dividing by zero multiplies instead
      {"1/0", '/', 900},                  // a zero denominator leaves the numerator
      {"2.5", 'x', 2250},
  };
  // With the constant at zero, the value is the term alone.
  f.m_dataConst.m_dValue = 0;
  for (const Case& c : cases) {
    f.m_strFactor[0] = c.factor;
    f.m_cMulOp[0] = c.mulOp;
    EXPECT_DOUBLE_EQ(f.Value(0, 0).m_dValue, c.term) << c.factor << " " << c.mulOp;
  }
}

// Factors are stored as text: a table read under one locale computes the
// same values under another.
TEST_F(LFormulaTest, FactorsReadTheSameUnderACommaDecimalLocale) {
  quorl::test::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << comma.kMissing;
  f.m_dataConst.m_dValue = 0;
  f.m_cMulOp[0] = 'x';
  // A parser that followed the locale would stop at the point and read 2, giving 1800 instead of
  // 2250. The next factor has a point on both sides of the slash: 1.5 / 0.5 = 3, so 2700.
  f.m_strFactor[0] = "2.5";
  EXPECT_DOUBLE_EQ(f.Value(0, 0).m_dValue, 2250);
  f.m_strFactor[0] = "1.5/0.5";
  EXPECT_DOUBLE_EQ(f.Value(0, 0).m_dValue, 2700);
  // GetText prints the stored value and does not evaluate the terms: it shows 22.50cm here
  // although the formula itself would give 2700.
  f.m_dataValue = LData(225.0, 0);
  EXPECT_STREQ(f.GetText(), "F = 22.50cm(Bx1.5/0.5+0.00cm)");
}

// The constant is kept as a magnitude with its sign in m_cOp[0]. The term is 225, so 240 leaves 15
// with '+', 220 leaves -5, stored as 5 with '-', and 225 leaves 0, which counts as '+'.
TEST_F(LFormulaTest, SettingTheCurrentValueSolvesTheConstant) {
  struct Case {
    double x;
    double constant;
    char sign;
  };
  for (const Case& c : {Case{240, 15, '+'}, Case{220, 5, '-'}, Case{225, 0, '+'}}) {
    f.SetCurValue(c.x);
    EXPECT_EQ(f.m_dataConst.m_dValue, c.constant) << c.x;
    EXPECT_EQ(f.m_cOp[0], c.sign) << c.x;
    EXPECT_EQ(f.Value(0, 0).m_dValue, c.x);
  }
  // Size -1 is the current size, so this too solves the constant: 300 - 225 = 75.
  f.SetValue(-1, LData(300.0, 2));
  EXPECT_EQ(f.m_dataConst.m_dValue, 75.0);
  EXPECT_EQ(f.m_dataValue.m_cType, 2);  // the value takes the new kind
  EXPECT_EQ(f.Value(0, 0).m_cType, 2);
}

// Setting a size other than the current one must not disturb the shared constant. The difference
// from the formula goes into that size's adjustment, 250 - 235 = 15, and size 0 still gives 235.
TEST_F(LFormulaTest, ValueOfAnotherSizeIsStoredAsItsAdjustment) {
  f.Value(0, 0);
  f.SetValue(3, LData(250.0, 0));
  EXPECT_EQ(f.m_aAdjust[3].m_dValue, 15.0);
  EXPECT_EQ(f.Value(3, 0).m_dValue, 250.0);
  EXPECT_EQ(f.Value(0, 0).m_dValue, 235.0);
  // The current size's adjustment is kept when its value is set.
  table.m_nCurGroup = 3;
  // The adjustment of 15 is taken off before the constant is solved: 260 - 225 - 15 = 20.
  f.SetCurValue(260);
  EXPECT_EQ(f.Value(3, 0).m_dValue, 260.0);
  EXPECT_EQ(f.m_dataConst.m_dValue, 20.0);
}

// Reading size 7 grows the five adjustments to eight. The new entry for the size itself takes the
// kind of the formula's value, 4, while the filler entry 6 keeps kind 0. A size the table does not
// have leaves the array alone, which keeps a wild index from allocating a million entries.
TEST_F(LFormulaTest, AdjustmentsGrowOnlyForSizesOfTheTable) {
  f.m_dataValue.m_cType = 4;
  EXPECT_EQ(f.Value(7, 0).m_dValue, 235.0);
  ASSERT_EQ(f.m_aAdjust.GetSize(), 8);
  EXPECT_EQ(f.m_aAdjust[7].m_dValue, 0.0);
  EXPECT_EQ(f.m_aAdjust[7].m_cType, 4);
  EXPECT_EQ(f.m_aAdjust[6].m_cType, 0);

  EXPECT_EQ(f.Value(1000000, 0).m_dValue, 10.0);  // no such size: the terms read 0
  EXPECT_EQ(f.m_aAdjust.GetSize(), 8);
  f.SetValue(1000000, LData(1.0, 0));
  EXPECT_EQ(f.m_aAdjust.GetSize(), 8);

  LFormula fresh;
  // This formula has no terms and a value of 0, so the whole 50 becomes the adjustment of size 6,
  // and the array grows just far enough to hold it.
  fresh.SetValue(6, LData(50.0, 0));  // beyond the five adjustments, within the table
  ASSERT_EQ(fresh.m_aAdjust.GetSize(), 7);
  EXPECT_EQ(fresh.m_aAdjust[6].m_dValue, 50.0);
  EXPECT_EQ(fresh.Value(6, 0).m_dValue, 50.0);
}

// The second argument asks for negation and m_bNegate permits it. The sign applies to the complete
// result, constant included: -(225 + 10).
TEST_F(LFormulaTest, NegationNeedsBothFlags) {
  EXPECT_EQ(f.Value(0, 1).m_dValue, 235.0);
  f.m_bNegate = 1;
  EXPECT_EQ(f.Value(0, 1).m_dValue, -235.0);
  EXPECT_EQ(f.Value(0, 0).m_dValue, 235.0);
}

TEST_F(LFormulaTest, UnknownItemBeepsAndReadsTheFirstItem) {
  // The recorder has to exist before the evaluation to catch its beep; one evaluation with one
  // unknown item gives exactly one.
  RecordingMessages messages;
  f.m_strItem[0] = "Chest";
  EXPECT_EQ(f.Value(0, 0).m_dValue, 110.0);  // A / 4 + 10
  EXPECT_EQ(messages.beeps.size(), 1u);
}

// With no terms the stored value takes the place of the sum, and adjustments still apply: 123 + 7
// = 130 for size 2. The text has no name and no bracketed formula, and setting the current value
// replaces the stored one directly.
TEST_F(LFormulaTest, FormulaWithoutTermsKeepsItsValue) {
  LFormula plain;
  plain.m_dataValue = LData(123.0, 0);
  plain.m_aAdjust[2].m_dValue = 7;
  EXPECT_EQ(plain.Value(0, 0).m_dValue, 123.0);
  EXPECT_EQ(plain.Value(2, 0).m_dValue, 130.0);
  EXPECT_STREQ(plain.GetText(), "12.30cm");
  plain.SetCurValue(99);
  EXPECT_EQ(plain.Value(0, 0).m_dValue, 99.0);
  EXPECT_EQ(plain.RemoveItem(), 0);
}

// A new term takes its item from the table, so AddItem returns 0 and adds nothing when the table
// is empty or the pointer is null.
TEST_F(LFormulaTest, TermsNeedATableWithData) {
  LSizeTable empty;
  LFormula::pSizeTable = &empty;
  LFormula g;
  EXPECT_EQ(g.AddItem(), 0);
  LFormula::pSizeTable = nullptr;
  EXPECT_EQ(g.AddItem(), 0);
  EXPECT_EQ(g.GetItemNum(), 0);
}

// With no table to name a current size, -1 falls back to size 0, and the term counts as 0. Setting
// 30 therefore makes the constant 30, and 40 for size 2 leaves an adjustment of 40 - 30 = 10.
TEST_F(LFormulaTest, WithoutATableTermsReadZeroInSizeZero) {
  f.Value(0, 0);
  LFormula::pSizeTable = nullptr;
  EXPECT_EQ(f.Value(-1, 0).m_dValue, 10.0);
  f.SetCurValue(30);
  EXPECT_EQ(f.m_dataConst.m_dValue, 30.0);
  f.SetValue(2, LData(40.0, 0));
  EXPECT_EQ(f.m_aAdjust[2].m_dValue, 10.0);
  EXPECT_EQ(f.Value(2, 0).m_dValue, 40.0);
}

// Size -1 leads to the current size, -3 here, which has neither cells nor an adjustment. The
// constant has to carry the full 50, and the array must not be indexed or resized for it.
TEST_F(LFormulaTest, NegativeCurrentSizeHasNoAdjustment) {
  table.m_nCurGroup = -3;
  EXPECT_EQ(f.Value(-1, 0).m_dValue, 10.0);  // cells of no size read 0
  f.SetCurValue(50);
  EXPECT_EQ(f.m_dataConst.m_dValue, 50.0);
  EXPECT_EQ(f.m_aAdjust.GetSize(), 5);
}

TEST_F(LFormulaTest, CopiesCarryTermsAndAdjustments) {
  f.Value(0, 0);
  f.SetValue(3, LData(250.0, 0));
  LFormula copy;
  copy = f;
  // Changing the original after the assignment shows that the copy has its own adjustments and
  // item names.
  f.m_aAdjust[3].m_dValue = 0;
  f.m_strItem[0] = "A";
  EXPECT_EQ(copy.m_aAdjust[3].m_dValue, 15.0);
  EXPECT_EQ(copy.m_strItem[0], "B");
  EXPECT_EQ(copy.Value(3, 0).m_dValue, 250.0);
  // The text still shows the current size's 235, so evaluating size 3 just before has not
  // overwritten the stored value.
  EXPECT_STREQ(copy.GetText(), "F = 23.50cm(B/4+1.00cm)");
}

}  // namespace
