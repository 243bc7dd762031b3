// Decoding of the byte strings that fonts and text arrive in: face names
// and the text of the device context's text calls are UTF-8 where their
// bytes are valid UTF-8, else code page 936.
#pragma once

#include <string>

namespace quorl::detail {

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const char* bytes, int length);

// The characters of the bytes: UTF-8 where valid, else code page 936. A
// byte sequence that code page 936 cannot decode becomes U+FFFD, one per
// undecodable byte, and decoding goes on after it.
std::u32string DecodeText(const char* bytes, int length);

// The same characters as UTF-8, for fontconfig's family names.
std::string DecodeToUtf8(const char* bytes, int length);

}  // namespace quorl::detail
