// Record I/O shared by every loader and saver, and the type flags.
#include <quorl/persist/type_flag.h>

#include <quorl/persist/record_io_p.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace quorl::detail {

namespace {

// The handle's position as a 64-bit value; false when it cannot tell.
bool file_position(HANDLE h, std::uint64_t& pos) {
  LONG high = 0;
  // Moving by 0 only asks. The low half can be 0xFFFFFFFF at a valid position, so GetLastError
  // decides whether the call failed.
  const DWORD low = SetFilePointer(h, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return false;
  pos = (static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low;
  return true;
}

// Bytes from the handle's position to the end of its file, or kUnknownFileBytes.
std::uint64_t bytes_left(HANDLE h) {
  std::uint64_t pos = 0;
  if (!file_position(h, pos)) return kUnknownFileBytes;
  DWORD high = 0;
  const DWORD low = GetFileSize(h, &high);
  if (low == INVALID_SET_FILE_POINTER && high == 0) return kUnknownFileBytes;
  const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
  return size >= pos ? size - pos : 0;
}

// Moves the handle by a signed 64-bit distance from where it is.
bool move_by(HANDLE h, long long distance) {
  // Both halves come from the two's complement form: -5 gives high -1 and low 0xFFFFFFFB, which
  // SetFilePointer joins into one signed distance.
  LONG high = static_cast<LONG>(static_cast<unsigned long long>(distance) >> 32);
  const DWORD low =
      SetFilePointer(h, static_cast<LONG>(distance & 0xFFFFFFFF), &high, FILE_CURRENT);
  return low != INVALID_SET_FILE_POINTER || GetLastError() == ERROR_SUCCESS;
}

}  // namespace

bool record_failure() { return false; }

// A file call that failed: the handle could not get memory for its buffer
// is memory running out, which the user is told about.
bool file_failure() {
  // GetLastError speaks of the latest call, so this must run straight after the one that failed.
  if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) out_of_memory();
  return record_failure();
}

bool write_bytes(HANDLE h, const void* p, std::size_t n) {
  const auto* bytes = static_cast<const BYTE*>(p);
  while (n > 0) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(n, std::numeric_limits<DWORD>::max()));
    DWORD written = 0;
    if (!WriteFile(h, bytes, chunk, &written, nullptr) || written != chunk) return file_failure();
    bytes += chunk;
    n -= chunk;
  }
  return true;
}

bool read_bytes(HANDLE h, void* p, std::size_t n) {
  auto* bytes = static_cast<BYTE*>(p);
  while (n > 0) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(n, std::numeric_limits<DWORD>::max()));
    DWORD got = 0;
    if (!ReadFile(h, bytes, chunk, &got, nullptr)) return file_failure();
    // A short count means the file ended, not that the call failed, so the last error is not
    // consulted.
    if (got != chunk) return record_failure();
    bytes += chunk;
    n -= chunk;
  }
  return true;
}

// --- RecordWriter -----------------------------------------------------------

RecordWriter::RecordWriter(HANDLE h) : m_h(h), m_buf(new BYTE[kRecordChunkBytes]) {}

bool RecordWriter::Flush() {
  // m_failed stays set, so one lost write makes every later Flush, and with it Finish, report
  // failure.
  if (m_failed) return record_failure();
  if (m_used == 0) return true;
  m_failed = !write_bytes(m_h, m_buf.get(), m_used);
  m_used = 0;
  return !m_failed || record_failure();
}

void RecordWriter::Grow(std::size_t capacity) {
  std::unique_ptr<BYTE[]> larger(new BYTE[capacity]);
  // The new buffer must hold at least m_used bytes; allocating it first leaves the old one whole
  // if memory runs out.
  std::memcpy(larger.get(), m_buf.get(), m_used);
  m_buf = std::move(larger);
  m_capacity = capacity;
}

void RecordWriter::Expect(std::size_t bytes) {
  std::size_t capacity = m_capacity;
  while (capacity < std::min(bytes, kLargestWriteBytes)) capacity *= 2;
  if (capacity > m_capacity) Grow(capacity);
}

bool RecordWriter::WriteThrough(const void* p, std::size_t n) {
  // Below kLargestWriteBytes the buffer doubles and Write tries again. Once it is that large, the
  // buffered bytes go out before the new ones, which keeps the file in order.
  if (!m_failed && m_capacity < kLargestWriteBytes) {
    Grow(m_capacity * 2);
    return Write(p, n);
  }
  if (!Flush()) return false;
  if (n >= m_capacity) {
    m_failed = !write_bytes(m_h, p, n);
    return !m_failed || record_failure();
  }
  std::memcpy(m_buf.get(), p, n);
  m_used = n;
  return true;
}

bool RecordWriter::PutZeros(std::size_t n) {
  static constexpr BYTE kZeros[256] = {};
  while (n > 0) {
    const std::size_t chunk = std::min(n, sizeof kZeros);
    if (!Write(kZeros, chunk)) return false;
    n -= chunk;
  }
  return true;
}

bool RecordWriter::PutBlock(HGLOBAL h, std::size_t n) {
  // On success exactly n bytes are written: a block of 60 with n at 100 gives its 60 and 40 zeros,
  // and a larger block is cut at n.
  const std::size_t held = std::min<std::size_t>(n, GlobalSize(h));
  bool ok = true;
  if (held > 0) {
    const void* bytes = GlobalLock(h);
    ok = bytes && Write(bytes, held);
    GlobalUnlock(h);
  }
  return (ok && PutZeros(n - held)) || record_failure();
}

bool RecordWriter::Finish() {
  if (!Flush()) return false;
  std::uint64_t pos = 0;
  // Asking for the position makes the handle pass its buffer to the file
  // and tells whether that worked.
  return file_position(m_h, pos) || record_failure();
}

// --- RecordReader -----------------------------------------------------------

namespace {

std::uint64_t position_or_zero(HANDLE h) {
  std::uint64_t pos = 0;
  return file_position(h, pos) ? pos : 0;
}

}  // namespace

// Both figures are taken before any read-ahead moves the handle, so it must already stand where
// the load starts.
RecordReader::RecordReader(HANDLE h, ReadAhead readAhead)
    : m_h(h), m_readAhead(readAhead), m_left(bytes_left(h)), m_offset(position_or_zero(h)) {}

bool RecordReader::Fail(const char* reason) const {
  // Only the load's first fault is kept, so a caller further up may call Fail again with a broader
  // reason.
  note_load_fault(m_recordTag, m_recordAt, reason);
  return false;
}

void RecordReader::NoteUnnamedFault() const {
  Fail(*m_recordTag ? "its values are not valid" : "the bytes here are not valid");
}

bool RecordReader::Fill(std::size_t n) {
  const std::size_t have = Buffered();
  if (have >= n) return true;
  if (m_pos > 0) {
    m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(m_pos));
    m_pos = 0;
  }
  // Chunked reading can take more than asked, so the handle runs ahead of m_pos until Finish moves
  // it back; otherwise only the missing bytes are read.
  const std::size_t want = m_readAhead == ReadAhead::kChunked ? std::max(n, kRecordChunkBytes) : n;
  const std::size_t ask = want - have;
  m_buf.resize(have + ask);
  DWORD got = 0;
  const BOOL ok = ReadFile(m_h, m_buf.data() + have, static_cast<DWORD>(ask), &got, nullptr);
  // m_buf is cut to what arrived, so that no unread filler counts as data; a short read is fine as
  // long as n bytes are there.
  m_buf.resize(have + (ok ? got : 0));
  if (!ok) {
    m_deviceFailed = true;
    return file_failure();
  }
  return Buffered() >= n;
}

bool RecordReader::ReadThrough(void* p, std::size_t n) {
  auto* out = static_cast<BYTE*>(p);
  if (n < kRecordChunkBytes) {
    if (!Fill(n))
      return Fail(m_deviceFailed ? "the file cannot be read" : "the record is cut short");
    std::memcpy(out, m_buf.data() + m_pos, n);
    m_pos += n;
  } else {
    // A large read goes straight to the caller after what is buffered.
    const std::size_t have = Buffered();
    // This branch needs no more than n bytes buffered, or n - have would wrap.
    std::memcpy(out, m_buf.data() + m_pos, have);
    m_buf.clear();
    m_pos = 0;
    if (!read_bytes(m_h, out + have, n - have)) return Fail("the record is cut short");
  }
  Used(n);
  return true;
}

bool RecordReader::GetString(CString& s, DWORD n) {
  // A file of unknown size passes this test; s is set only once the whole text has arrived.
  if (!CanHold(n, 1)) return Fail("its text runs past the end");
  // Read in slices, so that memory grows only with bytes actually read.
  std::string bytes;
  while (bytes.size() < n) {
    const std::size_t slice = std::min<std::size_t>(n - bytes.size(), kRecordChunkBytes);
    const std::size_t done = bytes.size();
    bytes.resize(done + slice);
    if (!Read(&bytes[done], slice)) return false;
  }
  s = CString(bytes);
  return true;
}

// The caller owns the block it gets and frees it with GlobalFree; null means failure.
HGLOBAL RecordReader::GetBlock(std::uint64_t n) {
  if (!CanHold(n, 1) || n > kGlobalMaxBytes) {
    Fail("a memory block runs past the end");
    return nullptr;
  }
  // Freed unless handed out, also when the read runs out of memory.
  struct Block {
    HGLOBAL h;
    ~Block() {
      if (h) GlobalFree(h);
    }
  } block{GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(n))};
  if (!block.h) {
    Fail("memory ran out");
    out_of_memory();
    return nullptr;
  }
  // An empty block is not locked, since GlobalLock could give null for it and that would count as
  // a failed read.
  if (n > 0) {
    void* bytes = GlobalLock(block.h);
    const bool read = bytes && Read(bytes, static_cast<std::size_t>(n));
    GlobalUnlock(block.h);
    if (!read) return nullptr;
  }
  return std::exchange(block.h, nullptr);
}

bool RecordReader::Peek(void* p, std::size_t n) {
  // m_pos stays and Used is not called, so the same bytes can be read again; too few give false
  // without a call to Fail.
  if (!Fill(n)) return false;
  std::memcpy(p, m_buf.data() + m_pos, n);
  return true;
}

bool RecordReader::Skip(std::uint64_t n) {
  // Checked first because a seek past the end of a file succeeds.
  if (!CanHold(n, 1)) return Fail("the record runs past the end");
  if (n <= Buffered()) {
    m_pos += static_cast<std::size_t>(n);
  } else {
    // Buffered bytes count towards n: skipping 100 with 30 buffered moves the handle by 70.
    const std::uint64_t beyond = n - Buffered();
    m_buf.clear();
    m_pos = 0;
    if (beyond > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) ||
        !move_by(m_h, static_cast<long long>(beyond)))
      return Fail("the record runs past the end");
  }
  Used(n);
  return true;
}

bool RecordReader::CanHold(std::uint64_t count, std::uint64_t unitBytes) const {
  if (m_left == kUnknownFileBytes || unitBytes == 0) return true;
  // Dividing avoids an overflow in count * unitBytes: with 10 bytes left and units of 4, 2 fit and
  // 3 do not.
  return count <= m_left / unitBytes;
}

bool RecordReader::Finish() {
  const std::size_t unused = Buffered();
  m_buf.clear();
  m_pos = 0;
  // The handle ends just after the last byte used: with 100 bytes unread in the buffer it moves by
  // -100, so that whatever reads next from it finds its data.
  return unused == 0 || move_by(m_h, -static_cast<long long>(unused)) || record_failure();
}

}  // namespace quorl::detail

int SaveTypeFlagToFile(void* hFile, DWORD dwFlag) {
  return quorl::detail::write_value(hFile, dwFlag);
}

int LoadTypeFlagFromFile(void* hFile, DWORD& dwFlag) {
  return quorl::detail::read_value(hFile, dwFlag);
}
