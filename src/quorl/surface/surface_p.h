// Grid access shared by the surface's source files: curves by grid
// position, and the positions of knots and curves found by pointer.
#pragma once

#include <quorl/model/LCurve.h>
#include <quorl/platform/win32.h>
#include <quorl/surface/LSurface.h>

#include <cmath>
#include <cstdint>

namespace quorl::detail {

// Row curve (r, k): from Knot(r, k) to Knot(r, k + 1). Null outside.
inline LCurve* RowCurve(const LSurface& s, int r, int k) {
  if (r < 0 || r >= s.m_aRowLines.GetSize()) return nullptr;
  const LDB<LCurve>* row = s.m_aRowLines.GetAt(r);
  return k >= 0 && k < row->GetSize() ? row->GetAt(k) : nullptr;
}

// Column curve (c, k): from Knot(k, c) to Knot(k + 1, c). Null outside.
inline LCurve* ColCurve(const LSurface& s, int c, int k) {
  if (c < 0 || c >= s.m_aColLines.GetSize()) return nullptr;
  const LDB<LCurve>* col = s.m_aColLines.GetAt(c);
  return k >= 0 && k < col->GetSize() ? col->GetAt(k) : nullptr;
}

struct GridPos {
  int line = -1;   // row of a knot or row curve, column of a column curve
  int index = -1;  // column of a knot, place of a curve in its list
  bool found() const { return line >= 0; }
};

// The place of a knot, rows in order, columns in order.
GridPos FindKnot(const LSurface& s, const LPoint* p);
// The place of a curve in the row lists, or in the column lists.
GridPos FindRowCurve(const LSurface& s, const LCurve* c);
GridPos FindColCurve(const LSurface& s, const LCurve* c);

// Whether the first region using the surface is a surface region, whose
// border is the grid's row 0.
bool FollowsSurfaceRegion(const LSurface& s);

// The start point a strip or a refit uses on an open chain of curves: the
// end of the first curve away from the second one. Null for an empty chain
// or a chain whose first curve lacks an end.
LPoint* ChainStart(const LDB<LCurve>& chain);

// A drawing coordinate truncated toward zero to a device integer; values
// beyond the 32-bit range (and NaN) saturate instead of being undefined.
inline LONG TruncToDevice(double v) {
  if (std::isnan(v) || v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<LONG>(v);
}

}  // namespace quorl::detail
