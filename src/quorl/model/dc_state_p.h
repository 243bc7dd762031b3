// A guard that saves a device context's state and restores it when it
// goes, so that every return from a drawing leaves the DC as it was.
#pragma once

#include <quorl/platform/CDC.h>

namespace quorl::detail {

class SavedDC {
 public:
  explicit SavedDC(CDC* pDC) : m_pDC(pDC) { m_pDC->SaveDC(); }
  ~SavedDC() { m_pDC->RestoreDC(-1); }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  CDC* m_pDC;
};

}  // namespace quorl::detail
