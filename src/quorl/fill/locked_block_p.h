// A movable block locked for the life of a guard object, so that every way
// out of a pixel loop unlocks it (and frees it, when the guard owns it).
#pragma once

#include <quorl/platform/memory.h>
#include <quorl/platform/win32.h>

namespace quorl::detail {

class LockedBlock {
 public:
  enum Ownership { kBorrowed, kOwned };
  explicit LockedBlock(HGLOBAL h, Ownership ownership = kBorrowed)
      : m_h(h), m_ownership(ownership), m_bytes(static_cast<BYTE*>(GlobalLock(h))) {}
  ~LockedBlock() {
    if (m_bytes) GlobalUnlock(m_h);
    if (m_ownership == kOwned && m_h) GlobalFree(m_h);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  // Null for a null, freed or empty block.
  BYTE* bytes() const { return m_bytes; }

 private:
  HGLOBAL m_h;
  Ownership m_ownership;
  BYTE* m_bytes;
};

}  // namespace quorl::detail
