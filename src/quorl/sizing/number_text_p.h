// Numbers as text, read and written the same way whatever locale the host
// has set: '.' is always the decimal point.
#pragma once

#include <cstddef>

namespace quorl::detail {

// The number at the start of text, read as atof reads it in the "C"
// locale: leading white space, an optional sign, then decimal digits with
// a '.' and an exponent, "inf", "nan" or a hexadecimal "0x" number; 0 when
// no number starts there, and for a null text. A magnitude beyond the
// range of double reads as an infinity, one below it as zero.
double LeadingNumber(const char* text);

// value in fixed notation with `decimals` digits after a '.', as "%.*f"
// writes it in the "C" locale, followed by suffix; into out, which holds
// size bytes, the terminating NUL included. An empty text when it does
// not fit.
void WriteFixed(char* out, std::size_t size, double value, int decimals, const char* suffix);

}  // namespace quorl::detail
