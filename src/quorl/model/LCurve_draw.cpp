// LCurve drawing: exclusive-or overlays on a device context (the curve,
// the curves that move with it, its smooth chain, its Bezier handles).
#include <quorl/model/LCurve.h>

#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/curve_p.h>
#include <quorl/model/dc_state_p.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/CGdiObject.h>

#include <algorithm>
#include <cmath>
#include <vector>

using quorl::detail::kStyleArc;
using quorl::detail::kStyleBezier;
using quorl::detail::kStyleLine;

namespace {

constexpr COLORREF kOverlayColor = RGB(255, 255, 128);
constexpr COLORREF kOverlayGapColor = RGB(0, 128, 255);
constexpr COLORREF kHandleColor = RGB(255, 128, 128);
// Half the side of a handle's square, in device pixels.
constexpr int kHandleSquareHalf = 3;

enum class Trace { kFromStart, kFromEnd };

// A curve's node that is missing from its layer's points is put back: the
// layer takes the node in, with whatever hangs on it.
void RelistNodes(LCurve& c) {
  for (LPoint* node : {c.m_pStart, c.m_pEnd})
    if (c.m_pLayer && node && c.m_pLayer->FindPtr(node) < 0) c.m_pLayer->Add(node);
}

// The curve's shape with the device context's current pen.
void TraceShape(const LCurve& c, CDC* pDC, Trace trace) {
  const LPoint& from = trace == Trace::kFromStart ? *c.m_pStart : *c.m_pEnd;
  const LPoint& to = trace == Trace::kFromStart ? *c.m_pEnd : *c.m_pStart;
  if (c.m_nStyle == kStyleLine) {
    pDC->MoveTo(static_cast<POINT>(from));
    pDC->LineTo(static_cast<POINT>(to));
  } else if (c.m_nStyle == kStyleArc) {
    LArc arc = quorl::detail::CurveArc(c);
    if (trace == Trace::kFromEnd) arc = LArc(from, to, -c.m_szStartOffset.cx);
    arc.Draw(pDC);
  } else {
    const LSize& fromHandle = trace == Trace::kFromStart ? c.m_szStartOffset : c.m_szEndOffset;
    const LSize& toHandle = trace == Trace::kFromStart ? c.m_szEndOffset : c.m_szStartOffset;
    LBezier(from, from + fromHandle, to + toHandle, to).Draw(pDC);
  }
}

void DrawOverlay(LCurve& c, CDC* pDC, Trace trace) {
  RelistNodes(c);
  if (!quorl::detail::Placeable(c)) return;
  CPen pen(PS_DOT, 0, kOverlayColor);
  quorl::detail::SavedDC saved(pDC);
  pDC->SetROP2(R2_XORPEN);
  pDC->SelectObject(&pen);
  pDC->SetBkMode(OPAQUE);
  pDC->SetBkColor(kOverlayGapColor);
  TraceShape(c, pDC, trace);
}

void AddOnce(std::vector<LCurve*>& list, LCurve* c) {
  if (c && std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

}  // namespace

void LCurve::Draw(CDC* pDC) { DrawOverlay(*this, pDC, Trace::kFromStart); }

void LCurve::DrawWithLink(CDC* pDC) {
  std::vector<LCurve*> list{this};
  for (LPoint* node : {m_pStart, m_pEnd}) {
    if (!node) continue;
    for (int i = 0; i < node->m_aLines.GetSize(); ++i) {
      LCurve* c = node->m_aLines[i];
      if (std::find(list.begin(), list.end(), c) != list.end()) continue;
      list.push_back(c);
      // Beyond a straight curve, the smooth neighbour whose handle follows it.
      if (c->m_nStyle == kStyleLine) AddOnce(list, c->GetLine(c->GetOtherPoint(node)));
    }
  }
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->Draw(pDC);
}

void LCurve::DrawWithSmooth(CDC* pDC, LPoint* p1, LPoint* p2) {
  if (!m_pStart || !m_pEnd) return;
  for (LCurve* c : quorl::detail::CollectSmoothChain(*this, p1, p2).curves) c->Draw(pDC);
}

void LCurve::DrawDirect(CDC* pDC, const LPoint* pAt) const {
  if (m_nStyle != kStyleBezier || !quorl::detail::Placeable(*this)) return;
  if (!pAt || pAt == m_pStart) DrawDirect(pDC, *m_pStart, *m_pStart + m_szStartOffset);
  if (!pAt || pAt == m_pEnd) DrawDirect(pDC, *m_pEnd, *m_pEnd + m_szEndOffset);
}

void LCurve::DrawDirect(CDC* pDC, LPoint a, LPoint b) {
  CPen pen(PS_SOLID, 0, kHandleColor);
  CBrush brush(kHandleColor);
  POINT tip = b;
  quorl::detail::SavedDC saved(pDC);
  pDC->SetROP2(R2_XORPEN);
  pDC->SelectObject(&pen);
  pDC->SelectObject(&brush);
  pDC->MoveTo(static_cast<POINT>(a));
  pDC->LineTo(tip);
  // The square is laid out in device pixels, so it keeps its size at
  // every zoom while the handle line scales with the drawing.
  pDC->LPtoDP(&tip);
  pDC->SetMapMode(MM_TEXT);
  pDC->SetViewportOrg(0, 0);
  pDC->SetWindowOrg(0, 0);
  const auto side = [](LONG at, int by) {
    return quorl::detail::TruncToLong(static_cast<double>(at) + by);
  };
  pDC->Rectangle(side(tip.x, -kHandleSquareHalf), side(tip.y, -kHandleSquareHalf),
                 side(tip.x, kHandleSquareHalf), side(tip.y, kHandleSquareHalf));
}

LPoint* LCurve::DrawFrom(CDC* pDC, const LPoint* p) {
  if (p && p == m_pEnd) {
    DrawOverlay(*this, pDC, Trace::kFromEnd);
    return m_pStart;
  }
  Draw(pDC);
  return m_pEnd;
}
