// Shared by every record reader and writer: exact reads and writes on a
// file handle, the reader and writer a save or load runs on, fixed-size
// record headers laid out by byte offset, and the one place where every
// load and save failure passes.
#pragma once

#include <quorl/persist/load_fault_p.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/file.h>
#include <quorl/platform/memory.h>
#include <quorl/platform/out_of_memory_p.h>

#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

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

// a * b, false when it does not fit in 64 bits.
inline bool multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& product) {
  return !__builtin_mul_overflow(a, b, &product);
}

// The two stamps a save puts into every record it writes, nested ones
// included.
struct Stamps {
  WORD w1;
  WORD w2;
};

// Chunked reads take this much, and a save's writes start gathering into a
// buffer of this size: the size of the handle's own buffer, so that a full
// chunk passes straight through it.
constexpr std::size_t kRecordChunkBytes = 64 * 1024;
// A save that fills its buffer gathers into one twice as large, up to this
// size: the file system takes a few large writes for much less than many
// small ones, and a small save needs no large buffer.
constexpr std::size_t kLargestWriteBytes = 1024 * 1024;
// What a reader knows of the bytes left in a file that cannot tell its size.
constexpr std::uint64_t kUnknownFileBytes = ~std::uint64_t{0};

// What one save writes, gathered into large writes on the handle. Once a
// write fails every later one fails too, so a save can write on and ask
// once, at the end, whether everything arrived.
class RecordWriter {
 public:
  explicit RecordWriter(HANDLE h);
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Records are written a few bytes at a time: the common case of room in
  // the buffer stays inline.
  bool Write(const void* p, std::size_t n) {
    if (m_failed || n > m_capacity - m_used) return WriteThrough(p, n);
    std::memcpy(m_buf.get() + m_used, p, n);
    m_used += n;
    return true;
  }
  template <class T>
  bool Put(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Write(&v, sizeof v);
  }
  bool PutZeros(std::size_t n);
  // The string's bytes, without terminator.
  bool PutBytes(const CString& s) {
    return Write(s.GetString(), static_cast<std::size_t>(s.GetLength()));
  }
  // n bytes of the block; a block shorter than n gives zeros for the rest.
  bool PutBlock(HGLOBAL h, std::size_t n);

  // Makes the buffer as large as a save of this many bytes fills (up to
  // kLargestWriteBytes) at once, rather than step by step.
  void Expect(std::size_t bytes);

  // Hands everything to the handle and has the handle pass its buffer to
  // the file, so that a write the file refused shows now rather than at the
  // handle's close. True when every write of this save arrived.
  bool Finish();

 private:
  bool Flush();
  // Write when the buffer has no room: a larger buffer while it may grow,
  // else flush it, then buffer the bytes or pass a large block straight on.
  bool WriteThrough(const void* p, std::size_t n);
  // A buffer of this capacity, holding what was buffered.
  void Grow(std::size_t capacity);

  HANDLE m_h;
  std::unique_ptr<BYTE[]> m_buf;
  std::size_t m_capacity = kRecordChunkBytes;
  std::size_t m_used = 0;
  bool m_failed = false;
};

// What one load reads, with a look ahead and the number of bytes left in
// the file, so that a count can be checked against what can follow before
// anything is allocated for it.
class RecordReader {
 public:
  // How much the reader takes from the handle at a time: exactly what is
  // asked for, or large chunks for loads of many records. What it took
  // beyond the record is given back by Finish.
  enum class ReadAhead { kExact, kChunked };

  RecordReader(HANDLE h, ReadAhead readAhead);
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  bool Read(void* p, std::size_t n) {
    if (n > Buffered()) return ReadThrough(p, n);
    std::memcpy(p, m_buf.data() + m_pos, n);
    m_pos += n;
    Used(n);
    return true;
  }
  template <class T>
  bool Get(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Read(&v, sizeof v);
  }
  // n bytes into s; false (s unchanged) when fewer follow.
  bool GetString(CString& s, DWORD n);
  // A new zero-filled movable block of n bytes holding the next n bytes;
  // null when fewer follow or memory runs out.
  HGLOBAL GetBlock(std::uint64_t n);
  // The next n bytes, which the following reads return again; false when
  // fewer follow.
  bool Peek(void* p, std::size_t n);
  // Passes over n bytes.
  bool Skip(std::uint64_t n);

  // Whether count items of at least unitBytes each can follow (always true
  // when the file cannot tell its size).
  bool CanHold(std::uint64_t count, std::uint64_t unitBytes) const;

  // Puts the handle right after the last byte the load used. False when
  // that fails.
  bool Finish();

  // The file offset of the next byte the load uses.
  std::uint64_t Offset() const { return m_offset; }
  // A record with this tag starts here: a fault from now on names it. An
  // empty tag: what follows lies between records.
  void BeginRecord(const char* tag) {
    m_recordTag = tag;
    m_recordAt = m_offset;
  }
  // Notes why the current record cannot be read, unless the load noted a
  // fault before; always false.
  bool Fail(const char* reason) const;
  // Every floating-point value a record holds must be finite: a NaN or an
  // infinity is damage, and the record fails with the reason.
  template <class T>
  bool Finite(const T* v, std::size_t n, const char* reason) const {
    static_assert(std::is_floating_point_v<T>);
    for (std::size_t i = 0; i < n; ++i)
      if (!std::isfinite(v[i])) return Fail(reason);
    return true;
  }
  // The fault of a load that failed without naming one.
  void NoteUnnamedFault() const;

 private:
  std::size_t Buffered() const { return m_buf.size() - m_pos; }
  void Used(std::uint64_t n) {
    m_offset += n;
    if (m_left != kUnknownFileBytes) m_left = n <= m_left ? m_left - n : 0;
  }
  // Read when the buffer holds too little: fill it, or read a large block
  // straight into p.
  bool ReadThrough(void* p, std::size_t n);
  // Makes at least n bytes buffered, reading ahead as the mode says;
  // false, noting no fault, when the file ends first or cannot be read.
  bool Fill(std::size_t n);

  HANDLE m_h;
  ReadAhead m_readAhead;
  std::vector<BYTE> m_buf;
  std::size_t m_pos = 0;
  std::uint64_t m_left;  // bytes of the file after the last one used, or kUnknownFileBytes
  std::uint64_t m_offset;
  bool m_deviceFailed = false;  // a read of the handle failed, rather than the file ending
  const char* m_recordTag = "";
  std::uint64_t m_recordAt = 0;
};

// A public SaveToFile: the save on a writer of its own, finished so that
// its result tells whether the bytes reached the file. 1 or 0; memory
// running out fails the save (the library's callers expect a result, never
// an exception).
template <class Save>
int run_save(HANDLE h, Save&& save) {
  try {
    RecordWriter out(h);
    const bool saved = save(out);
    return out.Finish() && saved;
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

// A public LoadFromFile: the load on a reader of its own, which gives back
// what it read ahead. 1 or 0; memory running out fails the load, which
// leaves what it made so far to its owner.
template <class Load>
int run_load(HANDLE h, RecordReader::ReadAhead readAhead, Load&& load) {
  LoadScope scope;
  try {
    RecordReader in(h, readAhead);
    const bool read = load(in);
    const bool loaded = in.Finish() && read;
    if (!loaded) in.NoteUnnamedFault();
    scope.Done(loaded);
    return loaded;
  } catch (const std::bad_alloc&) {
    note_out_of_memory_fault();
    return out_of_memory();
  }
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
  RecordHeader(const char* tag, Stamps stamps) {
    SetTag(tag);
    Put<DWORD>(8, static_cast<DWORD>(N));
    Put<WORD>(12, stamps.w1);
    Put<WORD>(14, stamps.w2);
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

  bool Write(RecordWriter& out) const { return out.Write(m_bytes.data(), N) || record_failure(); }
  // Reads the whole header in one read and checks the first characters of
  // the tag; the size field is not checked.
  bool Read(RecordReader& in, const char* tag) {
    in.BeginRecord(tag);
    if (!in.Read(m_bytes.data(), N)) return in.Fail("the record is cut short");
    return std::memcmp(m_bytes.data(), tag, std::strlen(tag)) == 0 ||
           in.Fail("another record stands here");
  }

  // Whether the n values of type T from offset on are finite
  // (RecordReader::Finite).
  template <class T>
  bool Finite(const RecordReader& in, std::size_t offset, std::size_t n, const char* reason) const {
    assert(offset + n * sizeof(T) <= N);
    T values[N / sizeof(T)];
    std::memcpy(values, m_bytes.data() + offset, n * sizeof(T));
    return in.Finite(values, n, reason);
  }

  const BYTE* data() const { return m_bytes.data(); }

 private:
  std::array<BYTE, N> m_bytes{};
};

}  // namespace quorl::detail
