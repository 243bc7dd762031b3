// The library's own way into the private parts of LRgn: its hit-test cache
// for the layer's hit index, and the private tracing and sampling steps.
#pragma once

#include <quorl/model/LRgn.h>
#include <quorl/platform/win32.h>

namespace quorl::detail {

struct RgnPrivateAccess {
  static RgnHitCache& HitCache(LRgn& rgn) { return *rgn.m_pHitCache; }
  static void MakeClipPath(LRgn& rgn, HDC hdc, LyRgnPtMapForm* form) {
    rgn.MakeClipPath(hdc, form);
  }
  static void CalcPolyPt(LRgn& rgn) { rgn.CalcPolyPt(); }
};

// While one lives, regions are born wearing no texture. A loader that gives
// each region its texture straight away thus makes none to throw away; the
// region wears nothing only until then.
class RegionsBornBare {
 public:
  RegionsBornBare() { ++s_depth; }
  RegionsBornBare(const RegionsBornBare&) = delete;
  RegionsBornBare& operator=(const RegionsBornBare&) = delete;
  ~RegionsBornBare() { --s_depth; }
  static bool Active() { return s_depth > 0; }

 private:
  static int s_depth;
};

}  // namespace quorl::detail
