// Movable global memory over the C heap.
#include <quorl/platform/memory.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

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

// malloc rather than new: a refused request must come back as null.
unsigned char* allocate_bytes(SIZE_T n, bool zero) {
  if (n == 0) return nullptr;
  return static_cast<unsigned char*>(zero ? std::calloc(n, 1) : std::malloc(n));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  if (dwBytes > kGlobalMaxBytes) return nullptr;
  auto* b = static_cast<GlobalBlock*>(std::malloc(sizeof(GlobalBlock)));
  if (!b) return nullptr;
  new (b) GlobalBlock;
  b->bytes = allocate_bytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
  if (dwBytes != 0 && !b->bytes) {
    std::free(b);
    return nullptr;
  }
  b->size = dwBytes;
  return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  GlobalBlock* b = live_block(hMem);
  if (!b || dwBytes > kGlobalMaxBytes) return nullptr;
  if (dwBytes == b->size) return hMem;
  if (dwBytes == 0) {
    std::free(b->bytes);
    b->bytes = nullptr;
    b->size = 0;
    return hMem;
  }
  auto* bytes = static_cast<unsigned char*>(std::realloc(b->bytes, dwBytes));
  if (!bytes) return nullptr;
  if ((uFlags & GMEM_ZEROINIT) && dwBytes > b->size)
    std::memset(bytes + b->size, 0, dwBytes - b->size);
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
  std::free(b->bytes);
  std::free(b);
  return nullptr;
}
