// Movable global memory over the C++ allocator, so that a host which
// replaces operator new (to account for memory, or to refuse it in tests)
// sees these blocks as well.
#include <quorl/platform/memory.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Keeps each global block as a small header on the heap plus a separate byte buffer, and hands out
// the header's address as the handle. Since the bytes can be replaced while the header stays put,
// a handle survives resizing. Calls that take a handle first pass it through live_block, which
// compares the header's magic number. Allocations use the non-throwing operator new, so a refusal
// travels back as null.
constexpr DWORD kLiveBlock = 0x4B4C4247;  // "GBLK"

struct GlobalBlock {
  DWORD magic = kLiveBlock;
  UINT locks = 0;
  SIZE_T size = 0;
  unsigned char* bytes = nullptr;
};

GlobalBlock* live_block(HGLOBAL h) {
  auto* b = static_cast<GlobalBlock*>(h);
  return b && b->magic == kLiveBlock ? b : nullptr;
}

// The non-throwing form: a refused request must come back as null.
unsigned char* allocate_bytes(SIZE_T n, bool zero) {
  // An empty block has no buffer, so null here is not a failure; callers test the size as well
  // before they give up.
  if (n == 0) return nullptr;
  auto* bytes = static_cast<unsigned char*>(::operator new(n, std::nothrow));
  if (bytes && zero) std::memset(bytes, 0, n);
  return bytes;
}

void free_bytes(unsigned char* bytes) { ::operator delete(bytes); }

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  if (dwBytes > kGlobalMaxBytes) return nullptr;
  auto* b = new (std::nothrow) GlobalBlock;
  if (!b) return nullptr;
  b->bytes = allocate_bytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
  // The header already exists at this point and must be deleted, or it would leak when the bytes
  // are refused.
  if (dwBytes != 0 && !b->bytes) {
    delete b;
    return nullptr;
  }
  b->size = dwBytes;
  return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  GlobalBlock* b = live_block(hMem);
  if (!b || dwBytes > kGlobalMaxBytes) return nullptr;
  if (dwBytes == b->size) return hMem;
  unsigned char* bytes = allocate_bytes(dwBytes, false);
  // Nothing in the block has changed yet, so the caller keeps its old bytes and size.
  if (dwBytes != 0 && !bytes) return nullptr;
  // Growing 10 bytes to 16 copies 10 and, with GMEM_ZEROINIT, clears the last 6; shrinking 16 to
  // 10 copies 10 and clears none.
  const SIZE_T kept = std::min(dwBytes, b->size);
  if (kept != 0) std::memcpy(bytes, b->bytes, kept);
  if ((uFlags & GMEM_ZEROINIT) && dwBytes > kept) std::memset(bytes + kept, 0, dwBytes - kept);
  // Pointers from an earlier GlobalLock end here; lock again to get the new address.
  free_bytes(b->bytes);
  b->bytes = bytes;
  b->size = dwBytes;
  return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  GlobalBlock* b = live_block(hMem);
  if (!b || !b->bytes) return nullptr;
  ++b->locks;
  return b->bytes;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  GlobalBlock* b = live_block(hMem);
  if (!b || b->locks == 0) return FALSE;
  return --b->locks != 0;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  GlobalBlock* b = live_block(hMem);
  return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  GlobalBlock* b = live_block(hMem);
  if (!b) return hMem;
  b->magic = 0;
  free_bytes(b->bytes);
  delete b;
  return nullptr;
}
