// UTF-8 validation and decoding, with code page 936 through iconv for the
// byte strings that are not UTF-8.
#include <quorl/platform/text_decode_p.h>

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a continuation byte, an overlong lead (C0, C1) or F5..FF
}

// Decodes the sequence of n bytes at p (its lead byte says n); false when
// it is not well-formed.
bool utf8_decode_one(const unsigned char* p, int n, char32_t* c) {
  *c = n == 1 ? p[0] : p[0] & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return false;
    *c = (*c << 6) | (p[i] & 0x3F);
  }
  // The lead byte ranges exclude overlong two-byte forms; the rest are
  // caught here by the smallest value each length may carry.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return *c >= kSmallest[n] && *c <= 0x10FFFF && !(*c >= 0xD800 && *c <= 0xDFFF);
}

// Only for bytes that IsValidUtf8 accepted.
std::u32string decode_utf8(const unsigned char* p, int length) {
  std::u32string out;
  out.reserve(length);
  for (int i = 0; i < length;) {
    const int n = utf8_sequence_length(p[i]);
    char32_t c = 0;
    utf8_decode_one(p + i, n, &c);
    out.push_back(c);
    i += n;
  }
  return out;
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(m_cd);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// Code page 936 to UTF-32 in host order, one character at a time so that
// an undecodable byte costs only itself.
std::u32string decode_cp936(const char* bytes, int length) {
  std::u32string out;
  Iconv cd("UTF-32LE", "CP936");
  if (!cd.ok()) {
    // Without the converter only ASCII is certain.
    for (int i = 0; i < length; ++i)
      out.push_back(static_cast<unsigned char>(bytes[i]) < 0x80 ? bytes[i] : kReplacement);
    return out;
  }
  char* in = const_cast<char*>(bytes);
  size_t inLeft = static_cast<size_t>(length);
  while (inLeft > 0) {
    unsigned char ch[4];
    char* outp = reinterpret_cast<char*>(ch);
    size_t outLeft = sizeof ch;
    const size_t r = iconv(cd.get(), &in, &inLeft, &outp, &outLeft);
    if (outLeft == 0) {
      out.push_back(static_cast<char32_t>(ch[0] | ch[1] << 8 | ch[2] << 16 |
                                          static_cast<char32_t>(ch[3]) << 24));
    } else if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: the byte at in starts no character; replace it
      // and go on from the next one.
      out.push_back(kReplacement);
      ++in;
      --inLeft;
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

namespace quorl::detail {

bool IsValidUtf8(const char* bytes, int length) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  for (int i = 0; i < length;) {
    const int n = utf8_sequence_length(p[i]);
    char32_t c = 0;
    if (n == 0 || n > length - i || !utf8_decode_one(p + i, n, &c)) return false;
    i += n;
  }
  return true;
}

std::u32string DecodeText(const char* bytes, int length) {
  if (!bytes || length <= 0) return {};
  if (IsValidUtf8(bytes, length))
    return decode_utf8(reinterpret_cast<const unsigned char*>(bytes), length);
  return decode_cp936(bytes, length);
}

std::string DecodeToUtf8(const char* bytes, int length) {
  std::string out;
  for (char32_t c : DecodeText(bytes, length)) append_utf8(out, c);
  return out;
}

}  // namespace quorl::detail
