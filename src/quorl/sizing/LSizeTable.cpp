// The size chart: names, rows of cells, and items added in insert or
// append mode.
#include <quorl/sizing/LSizeTable.h>

namespace {

// Name arrays and rows start with this many empty entries; the counts, not
// the array sizes, say how many groups and items exist.
constexpr int kInitialEntries = 10;

void reset(CStringArray& names) {
  names.RemoveAll();
  names.SetSize(kInitialEntries);
}

const char* name_at(const CStringArray& names, int i) {
  return i >= 0 && i < names.GetSize() ? names[i].GetString() : "";
}

void set_name_at(CStringArray& names, int i, const char* name) {
  if (i >= 0 && i < names.GetSize()) names[i] = name;
}

}  // namespace

LSizeTable::LSizeTable() {
  reset(m_aGroupName);
  reset(m_aItemName);
  m_aData.SetSize(kInitialEntries);
}

LSizeTable::~LSizeTable() = default;

const char* LSizeTable::GetGroupName(int g) const { return name_at(m_aGroupName, g); }
const char* LSizeTable::GetItemName(int j) const { return name_at(m_aItemName, j); }
void LSizeTable::SetGroupName(const char* name, int g) { set_name_at(m_aGroupName, g, name); }
void LSizeTable::SetItemName(const char* name, int j) { set_name_at(m_aItemName, j, name); }

int LSizeTable::GetItem(const char* name) const {
  if (!name) return -1;
  for (int j = 0; j < m_nItemNum; ++j)
    if (m_aItemName[j] == name) return j;
  return -1;
}

bool LSizeTable::is_cell(int g, int j) const {
  return g >= 0 && g < m_aData.GetSize() && j >= 0 && j < LDataArray::kCellCount;
}

LData& LSizeTable::GetData(int g, int j) {
  if (g < 0) g = m_nCurGroup;
  if (is_cell(g, j)) return m_aData[g][j];
  // Writes through this reference are dropped at the next miss.
  static LData scratch;
  scratch = LData();
  return scratch;
}

const LData& LSizeTable::GetData(int g, int j) const {
  if (g < 0) g = m_nCurGroup;
  if (is_cell(g, j)) return m_aData[g].m_data[j];
  static const LData zero;
  return zero;
}

void LSizeTable::SetData(const LData& d, int g, int j) {
  if (is_cell(g, j)) m_aData[g][j] = d;
}

int LSizeTable::AddGroup(const char* name) {
  m_aGroupName.SetAtGrow(m_nGroupNum, name);
  // Every group keeps a row, even one added before the first item, so that
  // adding an item later finds a row for each group.
  if (m_nItemNum > 0) {
    LDataArray row = m_nGroupNum > 0 ? m_aData[m_nGroupNum - 1] : LDataArray();
    m_aData.SetAtGrow(m_nGroupNum, row);
  } else if (m_nGroupNum >= m_aData.GetSize()) {
    LDataArray row;
    m_aData.SetAtGrow(m_nGroupNum, row);
  }
  return ++m_nGroupNum;
}

int LSizeTable::AddItem(const char* name, int bAppend) {
  if (m_nItemNum >= kMaxItems) return bAppend ? m_nItemNum : m_nFrontItemNum;
  if (bAppend) {
    m_aItemName.SetAtGrow(m_nItemNum, name);
    for (int g = 0; g < m_nGroupNum; ++g) m_aData[g][m_nItemNum] = LData();
    return ++m_nItemNum;
  }
  m_aItemName.InsertAt(m_nFrontItemNum, name);
  for (int g = 0; g < m_nGroupNum; ++g) {
    LDataArray& row = m_aData[g];
    for (int j = m_nItemNum - 1; j >= m_nFrontItemNum; --j) row[j + 1] = row[j];
    row[m_nFrontItemNum] = LData();
  }
  ++m_nItemNum;
  return ++m_nFrontItemNum;
}

int LSizeTable::RemoveGroup(int g) {
  if (g >= 0 && g < m_nGroupNum) {
    m_aGroupName.RemoveAt(g);
    m_aData.RemoveAt(g);
    --m_nGroupNum;
  }
  return m_nGroupNum;
}

int LSizeTable::RemoveItem(int j) {
  if (j < 0 || j >= m_nItemNum) return m_nItemNum;
  m_aItemName.RemoveAt(j);
  for (int g = 0; g < m_nGroupNum; ++g) {
    LDataArray& row = m_aData[g];
    for (int k = j + 1; k < m_nItemNum; ++k) row[k - 1] = row[k];
  }
  if (j < m_nFrontItemNum) --m_nFrontItemNum;
  return --m_nItemNum;
}

void LSizeTable::RemoveAllGroup() {
  reset(m_aGroupName);
  m_aData.RemoveAll();
  m_aData.SetSize(kInitialEntries);
  m_nGroupNum = 0;
}

void LSizeTable::RemoveAllItem() {
  reset(m_aItemName);
  m_nFrontItemNum = 0;
  m_nItemNum = 0;
}

void LSizeTable::RemoveAll() {
  RemoveAllGroup();
  RemoveAllItem();
}
