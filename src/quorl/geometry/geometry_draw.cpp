// Drawing the geometry values on a device context: segments, arcs, chains
// of arcs and Bezier segments, and the flattened outline of an arc.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LArcLines.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LLine.h>
#include <quorl/geometry/LRect.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/window.h>

#include <new>
#include <vector>

void LLine::Draw(CDC* dc) const {
  if (!dc) return;
  dc->MoveTo(static_cast<tagPOINT>(m_ptStart));
  dc->LineTo(static_cast<tagPOINT>(m_ptEnd));
}

void LArc::Draw(CDC* dc) const {
  if (!dc) return;
  const tagPOINT start = m_ptStart, end = m_ptEnd;
  if (m_dRadius == 0) {
    dc->MoveTo(start);
    dc->LineTo(end);
    return;
  }
  const double cx = m_ptCenter.x, cy = m_ptCenter.y, r = m_dRadius;
  const tagRECT box = LRect(cx - r, cy - r, cx + r, cy + r);
  // The device context draws counter-clockwise as seen on the screen, whose
  // y axis points down: that is the clockwise sense of the drawing's
  // coordinates, so a counter-clockwise arc is given from its end.
  if (m_nDirect == kClockwise)
    dc->Arc(&box, start, end);
  else
    dc->Arc(&box, end, start);
}

int LArc::GetPoints(LPoint*& pts) const {
  CWindowDC screen(nullptr);
  if (!screen.BeginPath()) return 0;
  Draw(&screen);
  screen.EndPath();
  screen.FlattenPath();
  const int n = screen.GetPath(nullptr, nullptr, 0);
  if (n < 0) return 0;
  std::vector<POINT> device(static_cast<size_t>(n));
  std::vector<BYTE> types(static_cast<size_t>(n));
  if (n > 0 && screen.GetPath(device.data(), types.data(), n) != n) return 0;
  LPoint* out = new (std::nothrow) LPoint[static_cast<size_t>(n)];
  if (!out) return 0;
  for (int i = 0; i < n; ++i) {
    out[i].x = device[static_cast<size_t>(i)].x;
    out[i].y = device[static_cast<size_t>(i)].y;
  }
  pts = out;
  return n;
}

void LArcLines::Draw(CDC* dc) {
  const int n = m_aPoints.GetSize();
  if (n < 2) return;
  // A chain that was never built has fewer arcs than its points need.
  const int arcs = n - 1 < m_aArcs.GetSize() ? n - 1 : m_aArcs.GetSize();
  for (int i = 0; i < arcs; ++i) m_aArcs[i].Draw(dc);
}

void LBezier::Draw(CDC* pDC) const {
  if (!pDC) return;
  const POINT pts[4] = {m_ptCtrl[0], m_ptCtrl[1], m_ptCtrl[2], m_ptCtrl[3]};
  pDC->PolyBezier(pts, 4);
}
