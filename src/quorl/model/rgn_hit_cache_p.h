// The region's hit-test cache: the device region of its outline, kept
// between tests and rebuilt whenever anything the outline is traced from
// has changed.
#pragma once

#include <quorl/model/LRgn.h>
#include <quorl/model/rgn_private_access_p.h>
#include <quorl/platform/gdi.h>

#include <vector>

namespace quorl::detail {

// Traces the outline that hit tests use (the border of a non-surface
// region) into a path of hdc and returns it as a region; null when there
// is nothing to trace. The DC's state is kept.
HRGN TraceHitOutline(HDC hdc, LRgn& rgn);

class RgnHitCache {
 public:
  RgnHitCache() = default;
  RgnHitCache(const RgnHitCache&) = delete;
  RgnHitCache& operator=(const RgnHitCache&) = delete;
  ~RgnHitCache();

  // Brings the cache up to date with rgn's outline. The outline's inputs
  // (type, chain order and orientation, every node's coordinates, every
  // curve's style and offsets) are compared with those it was built from,
  // so changes made behind the region's back are caught as well. Returns
  // true when it had to rebuild.
  bool Refresh(LRgn& rgn);
  // The device-region test of PtInRgn; valid after Refresh.
  bool Contains(int x, int y) const {
    return m_rgn && x >= m_box.left && x < m_box.right && y >= m_box.top && y < m_box.bottom &&
           PtInRegion(m_rgn, x, y);
  }
  // The pixels the outline covers lie in this box; empty without outline.
  const RECT& Box() const { return m_box; }
  // The outline is a surface's, traced again at every Refresh.
  bool Volatile() const { return m_volatile; }

 private:
  std::vector<double> m_key;  // the inputs the region was traced from
  bool m_built = false;
  bool m_volatile = false;
  HRGN m_rgn = nullptr;
  RECT m_box{0, 0, 0, 0};
};

// A hit-test coordinate: truncation toward zero, saturating at the int
// range; false for NaN, which lies inside nothing.
bool HitCoordinate(double v, int& out);

}  // namespace quorl::detail
