// The library's own way into the private parts of LRgn: its hit-test cache
// for the layer's hit index, and the private tracing and sampling steps.
#pragma once

#include <quorl/model/LRgn.h>
#include <quorl/platform/win32.h>

namespace quorl::detail {

struct RgnPrivateAccess {
  static RgnHitCache& HitCache(LRgn& rgn) { return *rgn.m_pHitCache; }
  static void MakeClipPath(LRgn& rgn, HDC hdc, LyRgnPtMapForm* form) { rgn.MakeClipPath(hdc, form); }
  static void CalcPolyPt(LRgn& rgn) { rgn.CalcPolyPt(); }
};

}  // namespace quorl::detail
