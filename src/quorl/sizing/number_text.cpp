// Numbers as text without the host's locale: std::from_chars and
// std::to_chars, with the white space, sign and range rules of atof.
#include <quorl/sizing/number_text_p.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Whether a number that std::from_chars found beyond the range of double,
// [first, last) without sign or "0x", lies above that range (else below):
// the power of its first significant digit decides, counted in decimal
// digits, or in bits for a hexadecimal number, whose exponent counts bits.
bool beyond_largest(const char* first, const char* last, bool hex) {
  const long unit = hex ? 4 : 1;
  long whole = 0;  // digits before the point, from the first one not 0
  long zeros = 0;  // zeros after the point before the first other digit
  bool significant = false;
  const char* p = first;
  for (; p < last && is_digit(*p, hex); ++p) {
    significant = significant || *p != '0';
    whole += significant;
  }
  if (p < last && *p == '.') {
    for (++p; p < last && is_digit(*p, hex); ++p) {
      significant = significant || *p != '0';
      zeros += !significant;
    }
  }
  long exponent = 0;
  if (p < last && (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P')) {
    ++p;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    // An exponent beyond long is far beyond any double either way.
    if (std::from_chars(p, last, exponent).ec == std::errc::result_out_of_range)
      exponent = LONG_MAX / 2;
    if (negative) exponent = -exponent;
  }
  const long lead = whole > 0 ? whole * unit : -zeros * unit;
  return lead + exponent > 0;
}

}  // namespace

double quorl::detail::LeadingNumber(const char* text) {
  if (!text) return 0.0;
  const char* p = text;
  while (is_c_space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* last = p + std::strlen(p);
  // from_chars takes neither a sign of its own here nor the "0x" prefix.
  if (p < last && *p == '-') return 0.0;
  const bool hex = last - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                   (is_digit(p[2], true) || (p[2] == '.' && is_digit(p[3], true)));
  if (hex) p += 2;
  double value = 0.0;
  const std::from_chars_result r =
      std::from_chars(p, last, value, hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return 0.0;  // no number: no sign either
  if (r.ec == std::errc::result_out_of_range)
    value = beyond_largest(p, r.ptr, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

void quorl::detail::WriteFixed(char* out, std::size_t size, double value, int decimals,
                               const char* suffix) {
  if (size == 0) return;
  const std::to_chars_result r =
      std::to_chars(out, out + size - 1, value, std::chars_format::fixed, decimals);
  const std::size_t used = static_cast<std::size_t>(r.ptr - out);
  const std::size_t extra = suffix ? std::strlen(suffix) : 0;
  if (r.ec != std::errc() || used + extra >= size) {
    out[0] = '\0';
    return;
  }
  if (extra) std::memcpy(r.ptr, suffix, extra);
  out[used + extra] = '\0';
}
