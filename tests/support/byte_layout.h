// ByteLayout: bytes a test lays out by hand, little-endian, to compare with
// what a writer stores or to feed a loader.
#pragma once

#include <quorl/platform/win32.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

class ByteLayout {
 public:
  ByteLayout& Bytes(std::initializer_list<int> bytes) {
    for (int b : bytes) m_bytes.push_back(static_cast<BYTE>(b));
    return *this;
  }
  ByteLayout& Text(const std::string& s) {
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    return *this;
  }
  ByteLayout& Zeros(std::size_t n) {
    m_bytes.insert(m_bytes.end(), n, 0);
    return *this;
  }
  // A record tag: the text padded with zeros to width bytes.
  ByteLayout& Tag(const std::string& s, std::size_t width = 8) {
    assert(s.size() <= width);
    return Text(s).Zeros(width - s.size());
  }
  ByteLayout& Append(const std::vector<BYTE>& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  ByteLayout& U8(std::uint8_t v) { return Le(v, 1); }
  ByteLayout& U16(std::uint16_t v) { return Le(v, 2); }
  ByteLayout& U32(std::uint32_t v) { return Le(v, 4); }
  ByteLayout& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
  ByteLayout& F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Le(bits, 4);
  }
  ByteLayout& F64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return Le(bits, 8);
  }
  // A short string in the archive form: a one-byte length, then its bytes.
  ByteLayout& ShortString(const std::string& s) {
    assert(s.size() < 255);
    return U8(static_cast<std::uint8_t>(s.size())).Text(s);
  }

  const std::vector<BYTE>& bytes() const { return m_bytes; }

 private:
  ByteLayout& Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    return *this;
  }

  std::vector<BYTE> m_bytes;
};
