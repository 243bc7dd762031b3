// File handles over an in-memory device that fails its k-th write or k-th
// read, for tests of what savers and loaders do when the file lets them
// down. The handle buffers above the device, so the device sees few, large
// calls: a test that wants every write to fail in turn counts the device's
// calls first (FaultCounts) and then fails each one. A device may also hand
// out at most a slice of bytes per read, as pipes and network files do,
// which makes a read of every part of a file a call of its own; and take
// at most a slice per write, a short write, which a device reports for a
// full disk.
#pragma once

#include <quorl/platform/file.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace quorl::test {

// What the device did, readable after the handle (which owns the device)
// is closed.
struct FaultCounts {
  int writes = 0;
  int reads = 0;
  std::vector<BYTE> bytes;  // the file's contents
};

class FaultDevice final : public quorl::FileDevice {
 public:
  // failWrite / failRead: the 1-based call that fails (0: none does);
  // readSlice / writeSlice: the most bytes one read gives or one write
  // takes (0: as many as asked for).
  FaultDevice(std::shared_ptr<FaultCounts> counts, int failWrite, int failRead,
              std::size_t readSlice = 0, std::size_t writeSlice = 0)
      : m_counts(std::move(counts)),
        m_failWrite(failWrite),
        m_failRead(failRead),
        m_readSlice(readSlice),
        m_writeSlice(writeSlice) {}

  long long Read(void* out, std::size_t n) override {
    if (++m_counts->reads == m_failRead) return -1;
    const auto& bytes = m_counts->bytes;
    if (m_pos >= bytes.size()) return 0;
    std::size_t take = std::min(n, bytes.size() - m_pos);
    if (m_readSlice != 0) take = std::min(take, m_readSlice);
    std::memcpy(out, bytes.data() + m_pos, take);
    m_pos += take;
    return static_cast<long long>(take);
  }
  long long Write(const void* in, std::size_t n) override {
    if (++m_counts->writes == m_failWrite) return -1;
    if (m_writeSlice != 0) n = std::min(n, m_writeSlice);
    auto& bytes = m_counts->bytes;
    if (m_pos + n > bytes.size()) bytes.resize(m_pos + n);
    std::memcpy(bytes.data() + m_pos, in, n);
    m_pos += n;
    return static_cast<long long>(n);
  }
  long long Seek(long long offset, DWORD whence) override {
    const long long base = whence == FILE_BEGIN ? 0
                           : whence == FILE_END ? static_cast<long long>(m_counts->bytes.size())
                                                : static_cast<long long>(m_pos);
    if (base + offset < 0) return -1;
    m_pos = static_cast<std::size_t>(base + offset);
    return static_cast<long long>(m_pos);
  }
  long long Size() override { return static_cast<long long>(m_counts->bytes.size()); }
  bool Sync() override { return true; }

 private:
  std::shared_ptr<FaultCounts> m_counts;
  int m_failWrite;
  int m_failRead;
  std::size_t m_readSlice;
  std::size_t m_writeSlice;
  std::size_t m_pos = 0;
};

// A handle over a fault device on counts->bytes, failing as told.
inline HANDLE CreateFaultFile(const std::shared_ptr<FaultCounts>& counts, int failWrite,
                              int failRead = 0, std::size_t readSlice = 0,
                              std::size_t writeSlice = 0) {
  return quorl::CreateDeviceFile(
      std::make_unique<FaultDevice>(counts, failWrite, failRead, readSlice, writeSlice));
}

}  // namespace quorl::test
