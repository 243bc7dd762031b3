// LFormula: one pattern measurement derived from the size chart: up to two
// terms (an item divided or multiplied by a factor), a signed constant and
// an adjustment per size.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CArray.h>
#include <quorl/platform/CString.h>
#include <quorl/sizing/LData.h>

class LSizeTable;

class QUORL_API LFormula {
 public:
  // A formula of no terms, named name.
  explicit LFormula(const char* name = nullptr);
  // Copies every field.
  LFormula(const LFormula&) = default;
  LFormula& operator=(const LFormula&) = default;
  ~LFormula();

  // Adds a term reading the table's first item divided by 4. 0 when the
  // formula has two terms already or the size table has no data.
  int AddItem();
  // Drops the last term; 0 when there is none.
  int RemoveItem();
  int GetItemNum() const { return m_nItemNum; }
  void SetActive(int nActive) { m_nActive = nActive; }
  int GetActive() const { return m_nActive; }

  // The value for group g (negative: the table's current group) in the
  // kind of m_dataValue, negated when both m_bNegate and bNegate are set.
  LData Value(int g, int bNegate);
  // Makes the value for group g equal v: for the current group by solving
  // the constant, for any other group by storing its adjustment.
  void SetValue(int g, const LData& v);
  // Makes the value for the current group equal x.
  void SetCurValue(double x);
  // "name = value(item1/factor1-item0/factor0+constant)". The text lives in
  // one buffer shared by every formula, valid until the next GetText.
  const char* GetText();

  // The size table that every formula reads. Without one, terms read 0 and
  // the current group is group 0.
  static LSizeTable* pSizeTable;

  CString m_strName;       // the measurement's name
  CString m_strItem[2];    // the size-table item each term reads
  CString m_strFactor[2];  // each term's factor, as text
  // m_cOp[0] is the constant's sign; m_cOp[1] '-' subtracts term 0 from term 1.
  char m_cOp[2] = {'+', '+'};
  // '/' divides the item's value by the factor; any other character multiplies.
  char m_cMulOp[2] = {'/', '/'};
  LData m_dataConst;
  CArray<LData, LData&> m_aAdjust;
  int m_bNegate = 0;
  // The value for the current group without adjustment; its kind is the
  // kind of every value the formula returns.
  LData m_dataValue;
  int m_nItemNum = 0;
  int m_nActive = 1;

 protected:
  // The terms' value for group g.
  double ItemsValue(int g);

 private:
  // The adjustment of group g, made on first use for a group of the size
  // table; null for a group that can have none (negative, or beyond both
  // the adjustments and the table's groups).
  LData* adjustment(int g);
  // Re-solves the constant so that the terms plus it give m_dataValue.
  void solve_constant(int g);
};
