// LRgn: tracing the outline into device contexts (border drawing, clip
// paths, selection outline, blue tint, invalidation) and sampling it into
// the polygon that shaded rendering fills.
#include <quorl/model/LRgn.h>

#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/LyRgnPtMapForm.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/curve_p.h>
#include <quorl/model/rgn_fabric_p.h>
#include <quorl/model/rgn_outline_p.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>

#include <algorithm>
#include <cmath>

namespace quorl::detail {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kQuarterTurn = kPi / 2;
// Depth of the plane on which the sampled outline lies for OpenGL.
constexpr double kPolyPtDepth = -8000.0;

void bezier_to(HDC hdc, const DevicePointMap& map, const LPoint& h1, const LPoint& h2,
               const LPoint& to) {
  const POINT pts[3] = {map(h1), map(h2), map(to)};
  PolyBezierTo(hdc, pts, 3);
}

// The arc of an arc-style curve, from `from` to `to` (either orientation of
// the curve), as cubic Bezier pieces of at most a quarter turn each, so
// that the arc continues the figure: the device context's Arc neither uses
// nor moves the current position and opens a figure of its own in a path,
// which would cut the arc's area out of the outline and draw the next
// curve from the arc's start.
void arc_to(HDC hdc, const DevicePointMap& map, const LCurve& c, const LPoint* pFrom,
            const LPoint* pTo) {
  const LPoint& from = *pFrom;
  const LPoint& to = *pTo;
  const LArc arc(*c.m_pStart, *c.m_pEnd, c.m_szStartOffset.cx);
  if (arc.m_dRadius == 0) {
    LineTo(hdc, map(to).x, map(to).y);
    return;
  }
  const double cx = arc.m_ptCenter.x, cy = arc.m_ptCenter.y;
  const double a0 = std::atan2(from.y - cy, from.x - cx);
  const double a1 = std::atan2(to.y - cy, to.x - cx);
  // Turning sense 1 sweeps from the curve's start towards +y (angles grow);
  // walking the curve backwards reverses the sense.
  const bool forward = pFrom == c.m_pStart;
  const bool growing = (arc.m_nDirect == 1) == forward;
  double sweep = growing ? a1 - a0 : a0 - a1;
  // Ends or a centre that are not finite (the coordinates of a damaged
  // file) leave no arc to follow: the outline goes straight on.
  if (!std::isfinite(sweep)) {
    LineTo(hdc, map(to).x, map(to).y);
    return;
  }
  while (sweep <= 0) sweep += 2 * kPi;
  while (sweep > 2 * kPi) sweep -= 2 * kPi;
  if (!growing) sweep = -sweep;
  const double r = std::hypot(from.x - cx, from.y - cy);
  const int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / kQuarterTurn - 1e-9));
  const double step = sweep / (pieces > 0 ? pieces : 1);
  // Handle length of a cubic that follows a circle over `step` radians.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double a = a0;
  LPoint p0 = from;
  for (int i = 0; i < pieces; ++i) {
    const double b = a + step;
    const LPoint p3 = i == pieces - 1 ? to : LPoint(cx + r * std::cos(b), cy + r * std::sin(b));
    const LPoint h1(p0.x - k * r * std::sin(a), p0.y + k * r * std::cos(a));
    const LPoint h2(p3.x + k * r * std::sin(b), p3.y - k * r * std::cos(b));
    bezier_to(hdc, map, h1, h2, p3);
    p0 = p3;
    a = b;
  }
}

// Traces the outline into a path of hdc and turns it into a region;
// null when there is nothing to trace. The DC's state is kept.
template <class Trace>
HRGN outline_region(HDC hdc, Trace&& trace) {
  const int saved = SaveDC(hdc);
  BeginPath(hdc);
  trace();
  EndPath(hdc);
  HRGN rgn = PathToRegion(hdc);
  RestoreDC(hdc, saved);
  return rgn;
}

}  // namespace

tagPOINT DevicePointMap::operator()(const LPoint& p) const {
  if (!m_form) return static_cast<tagPOINT>(p);
  return tagPOINT{TruncToLong(p.x * m_form->m_dScale + m_form->m_dOffsetX),
                  TruncToLong(p.y * m_form->m_dScale + m_form->m_dOffsetY)};
}

void TraceBorder(HDC hdc, LRgn& rgn, const DevicePointMap& map) {
  if (rgn.m_aBorder.GetSize() == 0) return;
  LPoint* const start = rgn.GetBorderStartPoint();
  if (!start) return;
  const POINT s = map(*start);
  MoveToEx(hdc, s.x, s.y, nullptr);
  WalkBorder(rgn, [&](LCurve* c, LPoint* from, LPoint* to) {
    switch (c->m_nStyle) {
      case 0: {
        const POINT p = map(*to);
        LineTo(hdc, p.x, p.y);
        break;
      }
      case 1:
        arc_to(hdc, map, *c, from, to);
        break;
      default: {
        if (!c->m_pStart || !c->m_pEnd) break;
        const LPoint hs = *c->m_pStart + c->m_szStartOffset;
        const LPoint he = *c->m_pEnd + c->m_szEndOffset;
        if (to == c->m_pEnd)
          bezier_to(hdc, map, hs, he, *to);
        else
          bezier_to(hdc, map, he, hs, *to);
        break;
      }
    }
  });
}

void TraceHitOutlineInto(HDC hdc, LRgn& rgn) {
  if (HasTracedBorder(rgn))
    TraceBorder(hdc, rgn, DevicePointMap());
  else if (rgn.m_pSurface)
    quorl::detail::DrawSurfaceBorder(rgn, CDC::FromHandle(hdc));
}

HRGN TraceHitOutline(HDC hdc, LRgn& rgn) {
  if (!HasTracedBorder(rgn) && !rgn.m_pSurface) return nullptr;
  return outline_region(hdc, [&] { TraceHitOutlineInto(hdc, rgn); });
}

}  // namespace quorl::detail

using quorl::detail::DevicePointMap;
using quorl::detail::TraceBorder;

void LRgn::DrawBorder(CDC* pDC) {
  if (!pDC) return;
  TraceBorder(pDC->GetSafeHdc(), *this, DevicePointMap());
}

void LRgn::MakeClipPath(CDC* pDC) {
  HDC hdc = pDC->GetSafeHdc();
  AbortPath(hdc);
  BeginPath(hdc);
  if (m_aBorder.GetSize() > 0) DrawBorder(pDC);
  EndPath(hdc);
}

void LRgn::MakeClipPath(HDC hDC, LyRgnPtMapForm* pForm) {
  if (m_aBorder.GetSize() == 0) return;
  BeginPath(hDC);
  TraceBorder(hDC, *this, DevicePointMap(pForm));
  EndPath(hDC);
}

void LRgn::DrawSelState(CDC* pDC) {
  if (!pDC) return;
  HDC hdc = pDC->GetSafeHdc();
  HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  const int saved = SaveDC(hdc);
  SelectObject(hdc, pen);
  SetROP2(hdc, R2_NOT);
  SetBkMode(hdc, TRANSPARENT);
  if (m_pLayer) {
    POINT org;
    GetWindowOrgEx(hdc, &org);
    SetWindowOrgEx(
        hdc, quorl::detail::TruncToLong(static_cast<double>(org.x) - m_pLayer->m_ptOffset.x),
        quorl::detail::TruncToLong(static_cast<double>(org.y) - m_pLayer->m_ptOffset.y), nullptr);
  }
  quorl::detail::TraceHitOutlineInto(hdc, *this);
  RestoreDC(hdc, saved);
  DeleteObject(pen);
}

void LRgn::BlueRgn(CDC* pDC) {
  if (!pDC) return;
  HDC hdc = pDC->GetSafeHdc();
  const int saved = SaveDC(hdc);
  const RECT box = static_cast<tagRECT>(GetBoundBox());
  MakeClipPath(pDC);
  SelectClipPath(hdc, RGN_AND);
  SelectObject(hdc, GetStockObject(NULL_PEN));
  // Merging dark blue in, then masking with pale yellow, keeps the blue
  // channel high and pulls red and green down: a blue tint of the picture.
  HBRUSH merge = CreateSolidBrush(0x700000);
  HBRUSH mask = CreateSolidBrush(0xFFFF7F);
  SelectObject(hdc, merge);
  SetROP2(hdc, R2_MERGEPEN);
  Rectangle(hdc, box.left, box.top, box.right, box.bottom);
  SelectObject(hdc, mask);
  SetROP2(hdc, R2_MASKPEN);
  Rectangle(hdc, box.left, box.top, box.right, box.bottom);
  RestoreDC(hdc, saved);
  DeleteObject(merge);
  DeleteObject(mask);
}

void LRgn::Invalidate(CDC* pDC, int bErase) {
  if (!pDC || (m_aBorder.GetSize() == 0 && !m_pSurface)) return;
  HDC hdc = pDC->GetSafeHdc();
  HRGN rgn = quorl::detail::outline_region(hdc, [&] {
    if (m_aBorder.GetSize() > 0)
      TraceBorder(hdc, *this, DevicePointMap());
    else
      quorl::detail::DrawSurfaceBorder(*this, pDC);
  });
  if (!rgn) return;
  InvalidateRgn(WindowFromDC(hdc), rgn, bErase);
  DeleteObject(rgn);
}

void LRgn::CalcPolyPt() {
  delete[] m_pPolyPt;
  m_pPolyPt = nullptr;
  const int n = m_aBorder.GetSize();
  if (n == 0) return;
  const std::size_t values = static_cast<std::size_t>(n) * kRgnSamplesPerCurve * 3;
  m_pPolyPt = new double[values];
  double* out = m_pPolyPt;
  quorl::detail::WalkBorder(*this, [&](LCurve* c, LPoint* from, LPoint*) {
    const quorl::detail::CurveFromEnd curve(*c, from);
    for (int j = 0; j < kRgnSamplesPerCurve; ++j) {
      const quorl::detail::Vec3 p = curve.PointAt(static_cast<double>(j) / kRgnSamplesPerCurve);
      *out++ = p.x;
      *out++ = -p.y;
      *out++ = quorl::detail::kPolyPtDepth;
    }
  });
  // A walk that stopped early leaves the rest of the polygon at zero.
  std::fill(out, m_pPolyPt + values, 0.0);
}
