// LSizeTable: a garment's size chart, one row of measurements per group
// (a size) and one column per item (a measurement), with named groups and
// items and a current group.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CArray.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/CStringArray.h>
#include <quorl/sizing/LData.h>

class CArchive;

class QUORL_API LSizeTable {
 public:
  // A row has LDataArray::kCellCount cells, so a table has at most as many items.
  static constexpr int kMaxItems = LDataArray::kCellCount;

  LSizeTable();
  // Copies are deep: names and rows.
  LSizeTable(const LSizeTable&) = default;
  LSizeTable& operator=(const LSizeTable&) = default;
  ~LSizeTable();

  // The number of groups (sizes) and of items (measurements).
  int GetGroupNum() const { return m_nGroupNum; }
  int GetItemNum() const { return m_nItemNum; }
  // The empty name for an index outside the name array.
  const char* GetGroupName(int g) const;
  const char* GetItemName(int j) const;
  // Names outside the name arrays are not stored.
  void SetGroupName(const char* name, int g);
  void SetItemName(const char* name, int j);
  // The first item named exactly name, or -1.
  int GetItem(const char* name) const;

  // The cell of group g and item j; a negative g means m_nCurGroup. A cell
  // outside the table's rows or a row's cells is a zero scratch cell, so
  // nothing is read or written outside the table.
  LData& GetData(int g, int j);
  const LData& GetData(int g, int j) const;
  // Cells outside the table's rows or a row's cells are not stored.
  void SetData(const LData& d, int g, int j);

  // A new group starts with the values of the group before it. Returns the
  // number of groups.
  int AddGroup(const char* name);
  // bAppend != 0 adds the item at the end and returns the number of items;
  // bAppend == 0 inserts it after the front section and returns the size of
  // that section. A table that already has kMaxItems items refuses, and
  // returns the same count unchanged.
  int AddItem(const char* name, int bAppend);
  int RemoveGroup(int g);
  int RemoveItem(int j);
  void RemoveAllGroup();
  void RemoveAllItem();
  void RemoveAll();
  int IsHasData() const { return m_nGroupNum > 0 && m_nItemNum > 0 ? 1 : 0; }

  int m_nCurGroup = 0;  // the current group (size)
  int m_nGroupNum = 0;  // see GetGroupNum
  int m_nItemNum = 0;   // see GetItemNum
  // Items 0 .. m_nFrontItemNum - 1 were added in insert mode; the rest were appended.
  int m_nFrontItemNum = 0;
  CStringArray m_aGroupName;
  CStringArray m_aItemName;
  // Row g holds group g; every group has a row.
  CArray<LDataArray, LDataArray&> m_aData;

 private:
  bool is_cell(int g, int j) const;
};

// The archive form: the four counts, the group names, the item names, then
// each cell (a double and a kind byte) group by group. Loading replaces the
// table only when the whole table was read; otherwise the table is left as
// it was and the archive reports the failure.
QUORL_API CArchive& operator<<(CArchive& ar, const LSizeTable& t);
QUORL_API CArchive& operator>>(CArchive& ar, LSizeTable& t);
