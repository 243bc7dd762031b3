// Record I/O shared by every loader and saver, and the type flags.
#include <quorl/persist/type_flag.h>

#include "record_p.h"

#include <algorithm>
#include <limits>

namespace quorl::detail {

bool record_failure() { return false; }

bool write_bytes(HANDLE h, const void* p, std::size_t n) {
  const auto* bytes = static_cast<const BYTE*>(p);
  while (n > 0) {
    // WriteFile counts in a DWORD, so a longer run goes out in pieces: 5,000,000,000 bytes become
    // 4,294,967,295 and then 705,032,705. With n at 0 the loop does not run and the call succeeds.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n, std::numeric_limits<DWORD>::max()));
    DWORD written = 0;
    if (!WriteFile(h, bytes, chunk, &written, nullptr) || written != chunk) return record_failure();
    bytes += chunk;
    n -= chunk;
  }
  return true;
}

bool read_bytes(HANDLE h, void* p, std::size_t n) {
  auto* bytes = static_cast<BYTE*>(p);
  while (n > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n, std::numeric_limits<DWORD>::max()));
    DWORD got = 0;
    // ReadFile succeeds at the end of the file with fewer bytes than asked, so the count is
    // compared too; after a failure p may hold part of the data.
    if (!ReadFile(h, bytes, chunk, &got, nullptr) || got != chunk) return record_failure();
    bytes += chunk;
    n -= chunk;
  }
  return true;
}

}  // namespace quorl::detail

int SaveTypeFlagToFile(void* hFile, DWORD dwFlag) { return quorl::detail::write_value(hFile, dwFlag); }

int LoadTypeFlagFromFile(void* hFile, DWORD& dwFlag) { return quorl::detail::read_value(hFile, dwFlag); }
