// Internals shared by the region's files: walking the border chain and
// tracing the outline into a device context.
#pragma once

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/platform/win32.h>

class LyRgnPtMapForm;

namespace quorl::detail {

// Walks the chain from its start point: for each border curve in order,
// step(curve, from, to) with `to` the curve's other point from `from`.
// Stops early where a curve does not continue from the current point.
// Returns the start point (null when there is none: nothing is visited).
template <class Step>
LPoint* WalkBorder(LRgn& rgn, Step&& step) {
  LPoint* const start = rgn.GetBorderStartPoint();
  LPoint* from = start;
  for (int i = 0; from && i < rgn.m_aBorder.GetSize(); ++i) {
    LCurve* c = rgn.m_aBorder[i];
    LPoint* to = c->GetOtherPoint(from);
    if (!to) break;
    step(c, from, to);
    from = to;
  }
  return start;
}

// How drawing points become device points: by the rounding of
// LPoint::operator tagPOINT, or through a host's mapping form.
class DevicePointMap {
 public:
  explicit DevicePointMap(const LyRgnPtMapForm* form = nullptr) : m_form(form) {}
  tagPOINT operator()(const LPoint& p) const;

 private:
  const LyRgnPtMapForm* m_form;
};

// Traces the outline of the border chain into hdc: a move to the start
// point, then a line, an arc or a Bezier per curve of the walk, so that the
// whole chain is one figure. Nothing when there is no start point.
void TraceBorder(HDC hdc, LRgn& rgn, const DevicePointMap& map);

// Whether hit tests and the selection outline trace the region's border
// chain: a non-surface region with border curves. Otherwise they trace
// the surface's outline when there is a surface.
inline bool HasTracedBorder(const LRgn& rgn) {
  return rgn.m_dwType != kRgnSurface && rgn.m_aBorder.GetSize() > 0;
}

// Traces the outline that hit tests and the selection outline use: the
// border chain, else the surface's outline, else nothing.
void TraceHitOutlineInto(HDC hdc, LRgn& rgn);

}  // namespace quorl::detail
