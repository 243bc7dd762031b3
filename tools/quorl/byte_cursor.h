// A bounded little-endian reader over bytes held in memory, which knows
// the file offset of every byte it reads.
#pragma once

#include <quorl/platform/win32.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorl::design {

class ByteCursor {
 public:
  // base: the file offset of data[0].
  ByteCursor(const BYTE* data, std::size_t size, std::uint64_t base)
      : m_data(data), m_size(size), m_base(base) {}

  std::size_t Left() const { return m_size - m_pos; }
  std::uint64_t Offset() const { return m_base + m_pos; }
  bool Has(std::uint64_t n) const { return n <= Left(); }
  const BYTE* Here() const { return m_data + m_pos; }

  bool Skip(std::uint64_t n) {
    if (!Has(n)) return false;
    m_pos += static_cast<std::size_t>(n);
    return true;
  }
  template <class T>
  bool Take(T& v) {
    if (!Has(sizeof v)) return false;
    std::memcpy(&v, Here(), sizeof v);
    m_pos += sizeof v;
    return true;
  }

 private:
  const BYTE* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
  std::uint64_t m_base;
};

// The value of type T at byte `at` of a header the caller has checked.
template <class T>
T FieldAt(const BYTE* header, std::size_t at) {
  T v;
  std::memcpy(&v, header + at, sizeof v);
  return v;
}

}  // namespace quorl::design
