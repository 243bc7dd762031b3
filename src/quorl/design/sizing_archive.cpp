// Size table and formula sections through CArchive over in-memory files.
#include <quorl/design/sizing_archive_p.h>

#include <quorl/platform/CArchive.h>
#include <quorl/platform/file.h>

#include <cmath>
#include <functional>

namespace quorl::design_format {
namespace {

// The fewest bytes a stored formula takes: five empty strings, four
// operators, two values, the adjustment count and three ints.
constexpr unsigned long long kLeastFormulaBytes = 5 + 4 + 2 * 9 + 4 + 3 * 4;
constexpr unsigned long long kDataBytes = 9;
// A formula has at most two terms.
constexpr int kMaxTerms = 2;

bool Store(std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& write) {
  HANDLE file = quorl::CreateMemoryFile();
  bool ok = false;
  {
    CArchive ar(file, CArchive::store);
    write(ar);
    ar.Close();
    ok = !ar.Failed();
  }
  bytes = quorl::MemoryFileContents(file);
  return CloseHandle(file) && ok;
}

// Runs read over the bytes; true when it succeeded and used every byte.
bool Load(const std::vector<BYTE>& bytes, const std::function<bool(CArchive&)>& read) {
  HANDLE file = quorl::CreateMemoryFile(bytes);
  bool ok = false;
  {
    CArchive ar(file, CArchive::load);
    ok = read(ar) && !ar.Failed();
    BYTE extra = 0;
    ok = ok && ar.Read(&extra, 1) == 0;
  }
  CloseHandle(file);
  return ok;
}

CArchive& operator<<(CArchive& ar, const LData& d) { return ar << d.m_dValue << d.m_cType; }
// A value that is not finite is damage.
CArchive& operator>>(CArchive& ar, LData& d) {
  ar >> d.m_dValue >> d.m_cType;
  if (!ar.Failed() && !std::isfinite(d.m_dValue)) ar.SetError(CArchive::badData);
  return ar;
}

void Write(CArchive& ar, const LFormula& f) {
  ar << f.m_strName;
  for (int i = 0; i < kMaxTerms; ++i) ar << f.m_strItem[i] << f.m_strFactor[i];
  for (int i = 0; i < kMaxTerms; ++i) ar << f.m_cOp[i] << f.m_cMulOp[i];
  ar << f.m_dataConst << f.m_dataValue;
  ar << static_cast<DWORD>(f.m_aAdjust.GetSize());
  for (int i = 0; i < f.m_aAdjust.GetSize(); ++i) ar << f.m_aAdjust[i];
  ar << f.m_bNegate << f.m_nItemNum << f.m_nActive;
}

bool Read(CArchive& ar, LFormula& f) {
  ar >> f.m_strName;
  for (int i = 0; i < kMaxTerms; ++i) ar >> f.m_strItem[i] >> f.m_strFactor[i];
  for (int i = 0; i < kMaxTerms; ++i) ar >> f.m_cOp[i] >> f.m_cMulOp[i];
  ar >> f.m_dataConst >> f.m_dataValue;
  DWORD adjustments = 0;
  ar >> adjustments;
  if (ar.Failed() || !ar.CanHold(static_cast<unsigned long long>(adjustments) * kDataBytes))
    return false;
  f.m_aAdjust.SetSize(static_cast<int>(adjustments));
  for (DWORD i = 0; i < adjustments; ++i) ar >> f.m_aAdjust[static_cast<int>(i)];
  ar >> f.m_bNegate >> f.m_nItemNum >> f.m_nActive;
  return !ar.Failed() && f.m_nItemNum >= 0 && f.m_nItemNum <= kMaxTerms;
}

}  // namespace

bool EncodeSizeTable(const LSizeTable& table, std::vector<BYTE>& bytes) {
  return Store(bytes, [&](CArchive& ar) { ar << table; });
}

bool DecodeSizeTable(const std::vector<BYTE>& bytes, LSizeTable& table) {
  LSizeTable read;
  if (!Load(bytes, [&](CArchive& ar) { return !(ar >> read).Failed(); })) return false;
  table = read;
  return true;
}

bool EncodeFormulas(const std::vector<LFormula>& formulas, std::vector<BYTE>& bytes) {
  return Store(bytes, [&](CArchive& ar) {
    ar << static_cast<DWORD>(formulas.size());
    for (const LFormula& f : formulas) Write(ar, f);
  });
}

bool DecodeFormulas(const std::vector<BYTE>& bytes, std::vector<LFormula>& formulas) {
  std::vector<LFormula> read;
  if (!Load(bytes, [&](CArchive& ar) {
        DWORD n = 0;
        ar >> n;
        if (ar.Failed() || !ar.CanHold(static_cast<unsigned long long>(n) * kLeastFormulaBytes))
          return false;
        // Each formula is kept only once read whole, so a damaged count
        // costs no more memory than the bytes that follow it.
        for (DWORD i = 0; i < n; ++i) {
          LFormula f;
          if (!Read(ar, f)) return false;
          read.push_back(f);
        }
        return true;
      }))
    return false;
  formulas = std::move(read);
  return true;
}

}  // namespace quorl::design_format
