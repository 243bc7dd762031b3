// The size chart's archive form.
#include <quorl/sizing/LSizeTable.h>

#include <quorl/platform/CArchive.h>
#include <quorl/platform/out_of_memory_p.h>

#include <cmath>
#include <new>

namespace {

// A cell is its double value and its kind byte.
constexpr unsigned long long kCellBytes = 8 + 1;
// The shortest name: its one-byte length prefix.
constexpr unsigned long long kMinNameBytes = 1;

// Marks the archive damaged; the one place every load failure passes.
bool reject(CArchive& ar) {
  ar.SetError(CArchive::badData);
  return false;
}

bool read_table(CArchive& ar, LSizeTable& t) {
  int groups = 0, items = 0, front = 0;
  ar >> t.m_nCurGroup >> groups >> items >> front;
  if (ar.Failed()) return false;
  if (groups < 0 || items < 0 || items > LSizeTable::kMaxItems || front < 0 || front > items)
    return reject(ar);
  // Every group costs at least a name and its cells: a count the file
  // cannot hold is refused before any row is made for it.
  const unsigned long long least =
      static_cast<unsigned long long>(groups) * (kMinNameBytes + kCellBytes * items) +
      kMinNameBytes * items;
  if (!ar.CanHold(least)) return false;

  CString name;
  for (int g = 0; g < groups; ++g) {
    ar >> name;
    if (ar.Failed()) return false;
    t.AddGroup(name);
  }
  for (int j = 0; j < items; ++j) {
    ar >> name;
    if (ar.Failed()) return false;
    t.AddItem(name, 0);
  }
  for (int g = 0; g < groups; ++g) {
    for (int j = 0; j < items; ++j) {
      LData& cell = t.GetData(g, j);
      ar >> cell.m_dValue >> cell.m_cType;
      // A size that is not finite is damage.
      if (!ar.Failed() && !std::isfinite(cell.m_dValue)) return reject(ar);
    }
  }
  if (ar.Failed()) return false;
  t.m_nFrontItemNum = front;
  return true;
}

// Runs one direction of the archive form. Memory running out fails the
// archive (outOfMemory) and tells the user once, where this call found it.
template <class Transfer>
CArchive& guarded(CArchive& ar, Transfer&& transfer) {
  const bool failedBefore = ar.Failed();
  try {
    transfer();
  } catch (const std::bad_alloc&) {
    ar.SetError(CArchive::outOfMemory);
  }
  if (!failedBefore && ar.GetError() == CArchive::outOfMemory) quorl::detail::out_of_memory();
  return ar;
}

void write_table(CArchive& ar, const LSizeTable& t) {
  ar << t.m_nCurGroup << t.m_nGroupNum << t.m_nItemNum << t.m_nFrontItemNum;
  for (int g = 0; g < t.m_nGroupNum; ++g) ar << CString(t.GetGroupName(g));
  for (int j = 0; j < t.m_nItemNum; ++j) ar << CString(t.GetItemName(j));
  for (int g = 0; g < t.m_nGroupNum; ++g) {
    for (int j = 0; j < t.m_nItemNum; ++j) {
      const LData& cell = t.GetData(g, j);
      ar << cell.m_dValue << cell.m_cType;
    }
  }
}

}  // namespace

CArchive& operator<<(CArchive& ar, const LSizeTable& t) {
  return guarded(ar, [&] { write_table(ar, t); });
}

CArchive& operator>>(CArchive& ar, LSizeTable& t) {
  return guarded(ar, [&] {
    LSizeTable loaded;
    if (read_table(ar, loaded)) t = loaded;
  });
}
