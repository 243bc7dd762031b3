// Buffered file handles over a FileDevice, and the in-memory device.
#include <quorl/platform/file.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

constexpr DWORD kLiveFile = 0x454C4946;  // "FILE"
constexpr std::size_t kBufferBytes = 64 * 1024;

bool fail(DWORD error) {
  t_lastError = error;
  return false;
}

// One buffer serves both directions: it holds either bytes written but not
// yet passed to the device, or bytes read ahead from it, never both.
class BufferedFile {
 public:
  explicit BufferedFile(std::unique_ptr<quorl::FileDevice> device) : m_device(std::move(device)) {}

  DWORD magic = kLiveFile;

  bool Read(void* out, std::size_t n, std::size_t* got);
  bool Write(const void* in, std::size_t n);
  bool Seek(long long distance, DWORD method, long long* pos);
  long long Size();
  // Hands buffered writes to the device and drops read-ahead, so the
  // device position is the logical one.
  bool Settle();
  // Settle, and report any write lost since the handle was opened.
  bool Flush() { return Settle() && (!m_failed || fail(ERROR_WRITE_FAULT)); }
  quorl::FileDevice* device() { return m_device.get(); }

 private:
  bool flush_writes();
  // Resizes the buffer to n bytes; false (ERROR_NOT_ENOUGH_MEMORY), the
  // buffer as it was, when memory runs out. No exception leaves a file call.
  bool make_room(std::size_t n);

  std::unique_ptr<quorl::FileDevice> m_device;
  std::vector<unsigned char> m_buf;
  std::size_t m_readPos = 0;  // next unread byte of read-ahead
  bool m_writing = false;
  bool m_failed = false;  // a buffered write was lost: report it ever after
};

bool BufferedFile::make_room(std::size_t n) {
  try {
    m_buf.resize(n);
    return true;
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

bool BufferedFile::flush_writes() {
  if (!m_writing) return true;
  m_writing = false;
  const std::size_t n = m_buf.size();
  const bool written = n == 0 || m_device->Write(m_buf.data(), n) == static_cast<long long>(n);
  m_buf.clear();
  if (!written) {
    m_failed = true;
    return fail(ERROR_WRITE_FAULT);
  }
  return true;
}

bool BufferedFile::Settle() {
  if (m_writing) return flush_writes();
  const std::size_t unread = m_buf.size() - m_readPos;
  m_buf.clear();
  m_readPos = 0;
  if (unread != 0 && m_device->Seek(-static_cast<long long>(unread), FILE_CURRENT) < 0)
    return fail(ERROR_READ_FAULT);
  return true;
}

bool BufferedFile::Read(void* out, std::size_t n, std::size_t* got) {
  *got = 0;
  if (m_writing && !Settle()) return false;
  auto* dst = static_cast<unsigned char*>(out);
  while (n > 0) {
    if (m_readPos < m_buf.size()) {
      const std::size_t take = std::min(n, m_buf.size() - m_readPos);
      std::memcpy(dst, m_buf.data() + m_readPos, take);
      m_readPos += take;
      dst += take;
      n -= take;
      *got += take;
      continue;
    }
    m_buf.clear();
    m_readPos = 0;
    if (n >= kBufferBytes) {
      // Large reads go straight to the caller, in as many device reads as
      // it takes: a device may hand out less than it holds (a pipe does),
      // and only its end cuts a read short.
      while (n > 0) {
        const long long r = m_device->Read(dst, n);
        if (r < 0) return fail(ERROR_READ_FAULT);
        if (r == 0) return true;
        dst += r;
        n -= static_cast<std::size_t>(r);
        *got += static_cast<std::size_t>(r);
      }
      return true;
    }
    if (!make_room(kBufferBytes)) return false;
    const long long r = m_device->Read(m_buf.data(), kBufferBytes);
    if (r < 0) {
      m_buf.clear();
      return fail(ERROR_READ_FAULT);
    }
    m_buf.resize(static_cast<std::size_t>(r));
    if (r == 0) return true;  // end of file
  }
  return true;
}

bool BufferedFile::Write(const void* in, std::size_t n) {
  if (m_failed) return fail(ERROR_WRITE_FAULT);
  if (!m_writing) {
    if (!Settle()) return false;
    m_writing = true;
  }
  if (m_buf.size() + n > kBufferBytes) {
    if (!flush_writes()) return false;
    m_writing = true;
    if (n >= kBufferBytes) {
      if (m_device->Write(in, n) != static_cast<long long>(n)) {
        m_failed = true;
        return fail(ERROR_WRITE_FAULT);
      }
      return true;
    }
  }
  const auto* src = static_cast<const unsigned char*>(in);
  try {
    m_buf.insert(m_buf.end(), src, src + n);
  } catch (const std::bad_alloc&) {
    m_failed = true;  // the bytes are lost: the handle says so from now on
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  return true;
}

bool BufferedFile::Seek(long long distance, DWORD method, long long* pos) {
  if (method > FILE_END) return fail(ERROR_INVALID_PARAMETER);
  if (!Settle()) return false;
  long long base = 0;
  if (method == FILE_CURRENT) base = m_device->Seek(0, FILE_CURRENT);
  if (method == FILE_END) base = m_device->Size();
  if (base < 0) return fail(ERROR_READ_FAULT);
  if (base + distance < 0) return fail(ERROR_NEGATIVE_SEEK);
  *pos = m_device->Seek(base + distance, FILE_BEGIN);
  return *pos >= 0 || fail(ERROR_READ_FAULT);
}

long long BufferedFile::Size() {
  if (!Settle()) return -1;
  return m_device->Size();
}

BufferedFile* live_file(HANDLE h) {
  auto* f = static_cast<BufferedFile*>(h);
  if (h == nullptr || h == INVALID_HANDLE_VALUE || f->magic != kLiveFile) {
    t_lastError = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  return f;
}

class MemoryDevice final : public quorl::FileDevice {
 public:
  explicit MemoryDevice(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

  long long Read(void* out, std::size_t n) override {
    if (m_pos >= m_bytes.size()) return 0;
    const std::size_t take = std::min(n, m_bytes.size() - m_pos);
    std::memcpy(out, m_bytes.data() + m_pos, take);
    m_pos += take;
    return static_cast<long long>(take);
  }
  long long Write(const void* in, std::size_t n) override {
    try {
      if (m_pos + n > m_bytes.size()) m_bytes.resize(m_pos + n);  // a gap reads as zeros
    } catch (const std::bad_alloc&) {
      return -1;  // a memory file that cannot grow is a full disk
    }
    std::memcpy(m_bytes.data() + m_pos, in, n);
    m_pos += n;
    return static_cast<long long>(n);
  }
  long long Seek(long long offset, DWORD whence) override {
    const long long base = whence == FILE_BEGIN ? 0
                           : whence == FILE_END ? static_cast<long long>(m_bytes.size())
                                                : static_cast<long long>(m_pos);
    if (base + offset < 0) return -1;
    m_pos = static_cast<std::size_t>(base + offset);
    return static_cast<long long>(m_pos);
  }
  long long Size() override { return static_cast<long long>(m_bytes.size()); }
  bool Sync() override { return true; }

  const std::vector<BYTE>& bytes() const { return m_bytes; }

 private:
  std::vector<BYTE> m_bytes;
  std::size_t m_pos = 0;
};

}  // namespace

quorl::FileDevice::~FileDevice() = default;

HANDLE quorl::CreateDeviceFile(std::unique_ptr<FileDevice> device) {
  if (!device) return INVALID_HANDLE_VALUE;
  return new BufferedFile(std::move(device));
}

HANDLE quorl::CreateMemoryFile(std::vector<BYTE> initial) {
  return CreateDeviceFile(std::make_unique<MemoryDevice>(std::move(initial)));
}

std::vector<BYTE> quorl::MemoryFileContents(HANDLE hFile) {
  BufferedFile* f = live_file(hFile);
  if (!f) return {};
  auto* memory = dynamic_cast<MemoryDevice*>(f->device());
  if (!memory || !f->Settle()) return {};
  return memory->bytes();
}

BOOL CloseHandle(HANDLE hObject) {
  BufferedFile* f = live_file(hObject);
  if (!f) return FALSE;
  const bool flushed = f->Flush();
  f->magic = 0;
  delete f;
  return flushed;
}

BOOL ReadFile(HANDLE hFile, LPVOID pBuffer, DWORD nToRead, DWORD* pRead, void*) {
  if (pRead) *pRead = 0;
  BufferedFile* f = live_file(hFile);
  if (!f) return FALSE;
  if (nToRead != 0 && !pBuffer) return fail(ERROR_INVALID_PARAMETER);
  std::size_t got = 0;
  const bool ok = f->Read(pBuffer, nToRead, &got);
  if (pRead) *pRead = static_cast<DWORD>(got);
  return ok;
}

BOOL WriteFile(HANDLE hFile, LPCVOID pBuffer, DWORD nToWrite, DWORD* pWritten, void*) {
  if (pWritten) *pWritten = 0;
  BufferedFile* f = live_file(hFile);
  if (!f) return FALSE;
  if (nToWrite != 0 && !pBuffer) return fail(ERROR_INVALID_PARAMETER);
  if (!f->Write(pBuffer, nToWrite)) return FALSE;
  if (pWritten) *pWritten = nToWrite;
  return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistance, LONG* pDistanceHigh, DWORD dwMoveMethod) {
  BufferedFile* f = live_file(hFile);
  if (!f) return INVALID_SET_FILE_POINTER;
  // Without a high part the distance is a signed 32-bit value; with one,
  // the two halves form a signed 64-bit distance.
  const long long distance =
      pDistanceHigh
          ? static_cast<long long>(
                (static_cast<unsigned long long>(static_cast<DWORD>(*pDistanceHigh)) << 32) |
                static_cast<DWORD>(lDistance))
          : static_cast<long long>(lDistance);
  long long pos = 0;
  if (!f->Seek(distance, dwMoveMethod, &pos)) return INVALID_SET_FILE_POINTER;
  if (pDistanceHigh) *pDistanceHigh = static_cast<LONG>(pos >> 32);
  t_lastError = ERROR_SUCCESS;
  return static_cast<DWORD>(pos);
}

BOOL FlushFileBuffers(HANDLE hFile) {
  BufferedFile* f = live_file(hFile);
  if (!f) return FALSE;
  if (!f->Flush()) return FALSE;
  return f->device()->Sync() || fail(ERROR_WRITE_FAULT);
}

DWORD GetFileSize(HANDLE hFile, DWORD* pSizeHigh) {
  BufferedFile* f = live_file(hFile);
  const long long size = f ? f->Size() : -1;
  if (size < 0) return INVALID_SET_FILE_POINTER;
  if (pSizeHigh) *pSizeHigh = static_cast<DWORD>(static_cast<unsigned long long>(size) >> 32);
  return static_cast<DWORD>(size);
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD dwError) { t_lastError = dwError; }
