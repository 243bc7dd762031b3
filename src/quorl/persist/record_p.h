// Shared by every record reader and writer: exact reads and writes on a
// file handle, fixed-size record headers laid out by byte offset, and the
// one place where every load and save failure passes.
#pragma once

#include <quorl/platform/file.h>

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace quorl::detail {

// Every failed record read or write returns through here: a breakpoint on
// it finds them all. Always false.
bool record_failure();

// True when all n bytes were written (or n is 0).
bool write_bytes(HANDLE h, const void* p, std::size_t n);
// True when all n bytes were read; a short read at the end of the file is a
// failure.
bool read_bytes(HANDLE h, void* p, std::size_t n);

template <class T>
bool write_value(HANDLE h, const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  return write_bytes(h, &v, sizeof v);
}
template <class T>
bool read_value(HANDLE h, T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  return read_bytes(h, &v, sizeof v);
}

// A record's fixed header of N bytes. The tag takes bytes 0 to 7, padded
// with zeros; the header's own size and the two stamps, where the record
// has them, bytes 8 to 15. Bytes no field names stay zero.
template <std::size_t N>
class RecordHeader {
 public:
  static_assert(N >= 8);

  RecordHeader() = default;
  // A header with tag, size field and stamps, as most records have.
  RecordHeader(const char* tag, WORD stamp1, WORD stamp2) {
    SetTag(tag);
    Put<DWORD>(8, static_cast<DWORD>(N));
    Put<WORD>(12, stamp1);
    Put<WORD>(14, stamp2);
  }

  void SetTag(const char* tag) {
    const std::size_t n = std::strlen(tag);
    assert(n <= 8);
    std::memcpy(m_bytes.data(), tag, n);
  }

  template <class T>
  void Put(std::size_t offset, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    assert(offset + sizeof(T) <= N);
    std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
  }
  template <class T>
  T Get(std::size_t offset) const {
    static_assert(std::is_trivially_copyable_v<T>);
    assert(offset + sizeof(T) <= N);
    T value;
    std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
    return value;
  }

  bool Write(HANDLE h) const { return write_bytes(h, m_bytes.data(), N) || record_failure(); }
  // Reads the whole header in one read and checks the first characters of
  // the tag; the size field is not checked.
  bool Read(HANDLE h, const char* tag) {
    if (!read_bytes(h, m_bytes.data(), N)) return record_failure();
    return std::memcmp(m_bytes.data(), tag, std::strlen(tag)) == 0 || record_failure();
  }

  const BYTE* data() const { return m_bytes.data(); }

 private:
  std::array<BYTE, N> m_bytes{};
};

}  // namespace quorl::detail
