// Measurement values: the display forms of the six kinds and their parsing.
#include <quorl/sizing/LData.h>

#include <quorl/sizing/number_text_p.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

double LData::Precision = 1.0;
int LData::maxDenominator = 32;

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMillimetresPerChineseInch = 33.33;

// Big enough for the longest text: the largest double in fixed form with
// two decimals (309 digits, a sign, ".00") and a unit of up to 3 bytes.
constexpr std::size_t kTextBytes = 400;

// The one text buffer that GetData returns, shared by every value.
char g_text[kTextBytes];

// Truncates toward zero; values beyond int give the nearest int and NaN
// gives 0, where the plain conversion would be undefined.
int truncate_to_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Whole inches and a fraction in steps of 1/denominator inch. The step
// count is truncated, never rounded. The fraction is reduced by the primes
// up to 53 only; both the whole part and the numerator carry the sign.
void format_inches(double value, int denominator) {
  const int d = denominator < 1 ? 1 : denominator;
  const int steps = truncate_to_int(value * d / kMillimetresPerInch / LData::Precision);
  const int whole = steps / d;
  int num = steps % d;
  if (num == 0) {
    std::snprintf(g_text, kTextBytes, "%d\"", whole);
    return;
  }
  static constexpr int kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
  int den = d;
  for (const int p : kPrimes) {
    if (p > d / 2) break;  // no larger prime divides both a remainder and d
    while (num % p == 0 && den % p == 0) {
      num /= p;
      den /= p;
    }
  }
  std::snprintf(g_text, kTextBytes, "%d[%d/%d]\"", whole, num, den);
}

}  // namespace

LData::LData(const char* text, char type) : m_cType(type) { SetData(text); }

const char* LData::GetData() const {
  switch (m_cType) {
    case kCentimetre:
      quorl::detail::WriteFixed(g_text, kTextBytes, m_dValue / 10 / Precision, 2, "cm");
      break;
    case kInch:
      format_inches(m_dValue, maxDenominator);
      break;
    case kChineseInch:
      quorl::detail::WriteFixed(g_text, kTextBytes,
                                m_dValue / kMillimetresPerChineseInch / Precision, 2, "寸");
      break;
    case kDegree:
      std::snprintf(g_text, kTextBytes, "%d°", truncate_to_int(m_dValue));
      break;
    case kNumber:
      std::snprintf(g_text, kTextBytes, "%d", truncate_to_int(m_dValue));
      break;
    case kPercent:
      quorl::detail::WriteFixed(g_text, kTextBytes, m_dValue * 100, 2, "%");
      break;
    default:
      g_text[0] = '\0';  // an unknown kind has no display form
      break;
  }
  return g_text;
}

void LData::SetData(const char* text) {
  using quorl::detail::LeadingNumber;
  std::string s = text ? text : "";
  const bool percent = !s.empty() && s.back() == '%';
  const std::size_t slash = s.find('/');
  const double den = slash == std::string::npos ? 0.0 : LeadingNumber(s.c_str() + slash + 1);
  double value;
  if (den == 0.0) {
    value = LeadingNumber(s.c_str());
  } else {
    const std::size_t space = s.find(' ');
    if (space == std::string::npos) {
      value = LeadingNumber(s.c_str()) / den;  // "3/8"
    } else {                                   // "1 3/8": the first space ends the whole part
      const std::size_t numAt = s.find_first_not_of(' ', space);
      const double num = numAt == std::string::npos ? 0.0 : LeadingNumber(s.c_str() + numAt);
      s.resize(space);
      value = LeadingNumber(s.c_str()) + num / den;
    }
  }
  if (percent) value /= 100;
  switch (m_cType) {
    case kCentimetre:
      m_dValue = Precision * 10 * value;
      break;
    case kInch:
      m_dValue = value * Precision * kMillimetresPerInch;
      break;
    case kChineseInch:
      m_dValue = value * Precision * kMillimetresPerChineseInch;
      break;
    default:
      m_dValue = value;
      break;
  }
}
