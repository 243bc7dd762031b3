// Formulas over the size chart: terms, constant, adjustments and text.
#include <quorl/sizing/LFormula.h>

#include <quorl/platform/messages.h>
#include <quorl/sizing/LSizeTable.h>

#include <quorl/sizing/number_text_p.h>

#include <cmath>
#include <cstring>

LSizeTable* LFormula::pSizeTable = nullptr;

namespace {

constexpr int kMaxTerms = 2;
constexpr int kInitialAdjustments = 5;

// m_nItemNum is public: never read more terms than the formula holds.
int terms_in_use(int nItemNum) { return nItemNum < kMaxTerms ? nItemNum : kMaxTerms; }

int current_group() { return LFormula::pSizeTable ? LFormula::pSizeTable->m_nCurGroup : 0; }

// A factor is a number ("4") or a fraction ("3/4"); a zero denominator
// leaves the numerator.
double factor_of(const CString& text) {
  double f = quorl::detail::LeadingNumber(text);
  const char* slash = std::strchr(text, '/');
  if (slash) {
    const double den = quorl::detail::LeadingNumber(slash + 1);
    if (den != 0.0) f /= den;
  }
  return f;
}

// The cell of the named item in group g; an unknown name beeps and reads item 0.
double item_value(int g, const CString& item) {
  if (!LFormula::pSizeTable) return 0.0;
  int j = LFormula::pSizeTable->GetItem(item);
  if (j < 0) {
    MessageBeep(0);
    j = 0;
  }
  return LFormula::pSizeTable->GetData(g, j).m_dValue;
}

}  // namespace

LFormula::LFormula(const char* name) {
  if (name) m_strName = name;
  m_aAdjust.SetSize(kInitialAdjustments);
}

LFormula::~LFormula() = default;

int LFormula::AddItem() {
  if (m_nItemNum >= kMaxTerms || !pSizeTable || !pSizeTable->IsHasData()) return 0;
  const int k = m_nItemNum < 0 ? 0 : m_nItemNum;
  m_strItem[k] = pSizeTable->GetItemName(0);
  m_strFactor[k] = "4";
  m_cMulOp[k] = '/';
  m_cOp[k] = '+';
  if (k == 0) m_dataConst = LData("0", LData::kCentimetre);
  m_nItemNum = k + 1;
  return 1;
}

int LFormula::RemoveItem() {
  if (m_nItemNum <= 0) return 0;
  --m_nItemNum;
  return 1;
}

double LFormula::ItemsValue(int g) {
  const int terms = terms_in_use(m_nItemNum);
  double sum = 0.0;
  for (int i = 0; i < terms; ++i) {
    const double d = item_value(g, m_strItem[i]);
    const double f = factor_of(m_strFactor[i]);
    const double term = m_cMulOp[i] == '/' && f != 0.0 ? d / f : d * f;
    if (i == 0 && terms == kMaxTerms && m_cOp[1] == '-')
      sum -= term;
    else
      sum += term;
  }
  return sum;
}

LData* LFormula::adjustment(int g) {
  if (g < 0) return nullptr;
  if (g < m_aAdjust.GetSize()) return &m_aAdjust[g];
  // Growing for any index would let a stray group number allocate without
  // bound; only the table's groups get adjustments.
  if (!pSizeTable || g >= pSizeTable->GetGroupNum()) return nullptr;
  m_aAdjust.SetSize(g + 1);
  m_aAdjust[g] = LData(0.0, m_dataValue.m_cType);
  return &m_aAdjust[g];
}

LData LFormula::Value(int g, int bNegate) {
  if (g < 0) g = current_group();
  double v = m_dataValue.m_dValue;
  if (m_nItemNum >= 1) {
    const double c = m_dataConst.m_dValue;
    v = ItemsValue(g) + (m_cOp[0] == '-' ? -c : c);
    m_dataValue.m_dValue = v;
  }
  const LData* adjust = adjustment(g);
  double r = v + (adjust ? adjust->m_dValue : 0.0);
  if (m_bNegate && bNegate) r = -r;
  return LData(r, m_dataValue.m_cType);
}

void LFormula::solve_constant(int g) {
  if (m_nItemNum < 1) return;
  const double diff = m_dataValue.m_dValue - ItemsValue(g);
  m_cOp[0] = diff >= 0 ? '+' : '-';
  m_dataConst.m_dValue = std::fabs(diff);
}

void LFormula::SetValue(int g, const LData& v) {
  const int cur = current_group();
  if (g < 0) g = cur;
  LData* adjust = adjustment(g);
  if (g == cur) {
    m_dataValue = LData(v.m_dValue - (adjust ? adjust->m_dValue : 0.0), v.m_cType);
    solve_constant(g);
  } else if (adjust) {
    adjust->m_dValue = v.m_dValue - m_dataValue.m_dValue;
  }
}

void LFormula::SetCurValue(double x) {
  const int g = current_group();
  const LData* adjust = adjustment(g);
  m_dataValue.m_dValue = x - (adjust ? adjust->m_dValue : 0.0);
  solve_constant(g);
}

const char* LFormula::GetText() {
  // The one text buffer that GetText returns, shared by every formula.
  static CString text;
  text.Empty();
  if (!m_strName.IsEmpty()) text += m_strName + " = ";
  text += m_dataValue.GetData();
  const int terms = terms_in_use(m_nItemNum);
  if (terms >= 1) text += "(";
  for (int i = terms - 1; i >= 0; --i) {
    text += m_strItem[i];
    text += m_cMulOp[i];
    text += m_strFactor[i];
    text += m_cOp[i];
  }
  if (terms >= 1) {
    text += m_dataConst.GetData();
    text += ")";
  }
  return text;
}
