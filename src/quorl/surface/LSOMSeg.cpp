// LSOMSeg: the array of grid positions and its archive form.
#include <quorl/platform/CArchive.h>
#include <quorl/surface/LSOMSeg.h>

#include <climits>

namespace {

// The archive's count form: counts below 0xFFFF take one 16-bit word.
constexpr WORD kLongCountMark = 0xFFFF;

// 65534 goes out as one word; 65535 equals the mark, so it takes the mark and then the 32-bit
// count.
void write_count(CArchive& ar, DWORD n) {
  if (n < kLongCountMark) {
    ar << static_cast<WORD>(n);
  } else {
    ar << kLongCountMark << n;
  }
}

DWORD read_count(CArchive& ar) {
  WORD w = 0;
  ar >> w;
  if (w != kLongCountMark) return w;
  DWORD n = 0;
  ar >> n;
  return n;
}

}  // namespace

LSOMSeg::~LSOMSeg() { RemoveAll(); }

void LSOMSeg::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    write_count(ar, static_cast<DWORD>(GetSize()));
    for (int i = 0; i < GetSize(); ++i) {
      const LSRPos& p = GetAt(i);
      ar << p.m_n1 << p.m_n2 << p.m_n3 << p.m_n4;
    }
    return;
  }
  // Emptied first, so that every early return below leaves no old records behind.
  RemoveAll();
  const DWORD n = read_count(ar);
  if (!ar.Failed() && n > static_cast<DWORD>(INT_MAX)) ar.SetError(CArchive::badData);
  // Checked before SetSize, so a damaged count allocates nothing. The product is 64-bit:
  // 0x10000000 records of 16 bytes would wrap to 0 in 32 bits.
  if (ar.Failed() || !ar.CanHold(static_cast<unsigned long long>(n) * sizeof(LSRPos))) return;
  SetSize(static_cast<int>(n));
  for (int i = 0; i < GetSize(); ++i) {
    LSRPos& p = ElementAt(i);
    ar >> p.m_n1 >> p.m_n2 >> p.m_n3 >> p.m_n4;
  }
  // A load cut short keeps none of its records.
  if (ar.Failed()) RemoveAll();
}
