// LCurve: construction, style, nodes, offsets, smooth links, directions,
// smoothing, shape saving and unlinking.
#include <quorl/model/LCurve.h>

#include <quorl/geometry/LArc.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/curve_p.h>
#include <quorl/model/rgn_hit_index_p.h>

#include <algorithm>
#include <cmath>
#include <vector>

using quorl::detail::CurveEnd;
using quorl::detail::kStyleArc;
using quorl::detail::kStyleBezier;
using quorl::detail::kStyleLine;

namespace {

// Breaking a smooth link turns one handle by this angle about the joint,
// so the joint shows as a corner.
constexpr double kCornerTurn = 0.241660973353061;  // pi / 13
// A neighbour's handle shorter than this gives no direction to follow.
constexpr double kShortestGuideHandle = 0.1;
// How far an arc's direction point lies from its end, along the tangent.
constexpr double kArcDirectReach = 100.0;

// The point kArcDirectReach from one end of the arc along its tangent, on
// the side the arc runs into from that end: the tangent turns with the
// arc's sense, so an arc bulging to the left (clockwise) gets the mirror of
// one bulging to the right. The point lies at the end's own height: the
// arc's plane, also between raised nodes.
LPoint ArcDirectPoint(const LArc& arc, const LPoint& end, bool atStart) {
  const LPoint centre(arc.m_ptCenter.x, arc.m_ptCenter.y, end.z);
  const bool counterClockwise = arc.m_nDirect == LArc::kCounterClockwise;
  const double across = atStart == counterClockwise ? kArcDirectReach : -kArcDirectReach;
  LPoint direct = end.Displacement(centre, 0.0, across);
  direct.z = end.z;
  return direct;
}

// Links are kept symmetric: once curve has let go of a link, its old
// neighbour drops each of its own links to curve that curve no longer
// returns. Testing the link back, rather than the joint node alone, keeps
// a neighbour that closes a loop with curve linked at its other end, and
// clears the link even when curve has just left the joint (its node there
// moved on, or was cleared by a dying node).
void DropUnreturnedLinks(LCurve& neighbour, const LCurve& curve) {
  using quorl::detail::LinkAt;
  if (neighbour.m_pStartLine == &curve && LinkAt(curve, neighbour.m_pStart) != &neighbour)
    neighbour.m_pStartLine = nullptr;
  if (neighbour.m_pEndLine == &curve && LinkAt(curve, neighbour.m_pEnd) != &neighbour)
    neighbour.m_pEndLine = nullptr;
}

void SetNode(LCurve& curve, CurveEnd end, LPoint* p) {
  if (p == end.node) return;
  // A link needs the neighbour to hold the joint: one that does not hold
  // the new node is let go on both sides (no corner to turn: the joint is
  // gone).
  LCurve* neighbour = end.line;
  if (neighbour && quorl::detail::LinkAt(*neighbour, p) != &curve) end.line = nullptr;
  if (LPoint* old = end.node) {
    old->m_aLines.Remove(&curve);
    end.node = nullptr;
    // A node that no curve uses any more goes with its last curve.
    if (old->RefCount() == 0) {
      old->Unlink();
      delete old;
    }
  }
  end.node = p;
  if (p) p->m_aLines.Add(&curve);
  if (neighbour) DropUnreturnedLinks(*neighbour, curve);
}

void SetOffsetAt(CurveEnd end, const LSize& s) {
  end.offset = s;
  if (end.line) end.line->Smooth(end.node);
}

int SmoothAt(LCurve& curve, CurveEnd end) {
  LCurve* neighbour = end.line;
  if (!neighbour || !end.node) return 0;
  if (curve.m_nStyle != kStyleBezier) {
    // Only a Bezier has a handle to turn: the neighbour follows this curve.
    if (neighbour->m_nStyle != kStyleBezier) return 0;
    return neighbour->Smooth(end.node);
  }
  // The direction to continue: a Bezier neighbour's handle at the joint;
  // a straight or arc neighbour's own direction there, since its offsets
  // do not follow its nodes (they are what it was given when restyled).
  LSize guide;
  if (neighbour->m_nStyle == kStyleBezier)
    guide = neighbour->m_pEnd == end.node ? neighbour->m_szEndOffset : neighbour->m_szStartOffset;
  else
    guide = neighbour->GetDirect(end.node) - *end.node;
  guide.Invert();
  const LPoint& joint = *end.node;
  const double handle = joint.Distance(joint + end.offset);
  const double guideLength = guide.Length();
  if (guideLength > kShortestGuideHandle) end.offset = guide * (handle / guideLength);
  return 1;
}

int SetLinkAt(LCurve& curve, CurveEnd end, LCurve* c) {
  if (c == end.line) return 0;
  if (c) {
    // A curve is never its own neighbour, and a link needs a joint.
    if (c == &curve || !end.node) return 0;
    if (c->m_pStart != end.node && c->m_pEnd != end.node) return 0;
    if (curve.m_nStyle != kStyleBezier && c->m_nStyle != kStyleBezier) return 0;
  }
  LCurve* old = end.line;
  end.line = nullptr;
  if (old) DropUnreturnedLinks(*old, curve);
  if (!c && end.node) {
    const LPoint& joint = *end.node;
    if (curve.m_nStyle == kStyleBezier) {
      LPoint tip = joint + end.offset;
      tip.RotationBy(joint, kCornerTurn);
      end.offset = tip - joint;
    } else if (old && old->m_nStyle == kStyleBezier) {
      LPoint tip = joint + old->GetOffset(end.node);
      tip.RotationBy(joint, kCornerTurn);
      old->SetOffset(end.node, tip - joint);
    }
  }
  if (!c) return 1;
  // c gives up whatever link it had at the joint, with the same corner
  // turning on its side, before it takes this curve.
  c->SetLine(end.node, nullptr);
  end.line = c;
  if (c->m_pStart == end.node) c->m_pStartLine = &curve;
  if (c->m_pEnd == end.node) c->m_pEndLine = &curve;
  SmoothAt(curve, end);
  return 1;
}

}  // namespace

LCurve::LCurve(LLayer* pLayer, int nStyle) : m_nStyle(nStyle), m_pLayer(pLayer) {
  if (pLayer) pLayer->m_aCurves.Add(this);
}

LCurve::~LCurve() = default;

void LCurve::operator=(const LCurve& c) {
  const quorl::detail::CurveOutlineNote note(*this);
  m_nStyle = c.m_nStyle;
  m_szStartOffset = c.m_szStartOffset;
  m_szEndOffset = c.m_szEndOffset;
}

int LCurve::SetStyle(int nStyle) {
  if (nStyle == m_nStyle) return 0;
  const quorl::detail::CurveOutlineNote note(*this);
  if (m_pStart && m_pEnd) {
    // The offsets are converted while the old style still gives the
    // directions at the ends.
    const double chord = m_pStart->Distance(*m_pEnd);
    if (nStyle == kStyleArc) {
      m_szStartOffset.cx = chord / 6.0;
    } else {
      const double handle = chord / 3.0;
      const LPoint startDirect = GetStartDirect();
      const LPoint endDirect = GetEndDirect();
      m_szStartOffset = m_pStart->Displacement(startDirect, handle, 0.0) - *m_pStart;
      m_szEndOffset = m_pEnd->Displacement(endDirect, handle, 0.0) - *m_pEnd;
    }
  }
  m_nStyle = nStyle;
  if (nStyle != kStyleBezier) {
    if (m_pStartLine && m_pStartLine->m_nStyle != kStyleBezier) SetStartLine(nullptr);
    if (m_pEndLine && m_pEndLine->m_nStyle != kStyleBezier) SetEndLine(nullptr);
  }
  SmoothStart();
  SmoothEnd();
  return 1;
}

void LCurve::SetStartPoint(LPoint* p) {
  const quorl::detail::CurveOutlineNote note(*this);
  SetNode(*this, CurveEnd::Start(*this), p);
}

void LCurve::SetEndPoint(LPoint* p) {
  const quorl::detail::CurveOutlineNote note(*this);
  SetNode(*this, CurveEnd::End(*this), p);
}

LPoint* LCurve::GetOtherPoint(const LPoint* p) const {
  if (p == m_pStart) return m_pEnd;
  if (p == m_pEnd) return m_pStart;
  return nullptr;
}

LSize LCurve::GetOffset(const LPoint* p) const {
  return p == m_pStart ? m_szStartOffset : m_szEndOffset;
}

void LCurve::SetStartOffset(const LSize& s) {
  const quorl::detail::CurveOutlineNote note(*this);
  SetOffsetAt(CurveEnd::Start(*this), s);
}

void LCurve::SetEndOffset(const LSize& s) {
  const quorl::detail::CurveOutlineNote note(*this);
  SetOffsetAt(CurveEnd::End(*this), s);
}

int LCurve::SetOffset(const LPoint* p, const LSize& s) {
  if (p == m_pStart) {
    SetStartOffset(s);
    return 1;
  }
  if (p == m_pEnd) {
    SetEndOffset(s);
    return 1;
  }
  return 0;
}

LCurve* LCurve::GetLine(const LPoint* p) const {
  if (p == m_pStart) return m_pStartLine;
  if (p == m_pEnd) return m_pEndLine;
  return nullptr;
}

int LCurve::SetStartLine(LCurve* c) {
  const quorl::detail::CurveOutlineNote note(*this);
  return SetLinkAt(*this, CurveEnd::Start(*this), c);
}

int LCurve::SetEndLine(LCurve* c) {
  const quorl::detail::CurveOutlineNote note(*this);
  return SetLinkAt(*this, CurveEnd::End(*this), c);
}

int LCurve::SetLine(const LPoint* p, LCurve* c) {
  if (p == m_pStart) return SetStartLine(c);
  if (p == m_pEnd) return SetEndLine(c);
  return 0;
}

int LCurve::SetLine(const LCurve* pOld, LCurve* pNew) {
  int result = 0;
  if (pOld == m_pStartLine) result = SetStartLine(pNew);
  if (pOld == m_pEndLine) result = SetEndLine(pNew);
  return result;
}

LPoint LCurve::GetStartDirect() const {
  if (!m_pStart || !m_pEnd) return m_pStart ? *m_pStart : LPoint();
  switch (m_nStyle) {
    case kStyleLine:
      return *m_pEnd;
    case kStyleArc:
      return ArcDirectPoint(quorl::detail::CurveArc(*this), *m_pStart, true);
    default:
      return *m_pStart + m_szStartOffset;
  }
}

LPoint LCurve::GetEndDirect() const {
  if (!m_pStart || !m_pEnd) return m_pEnd ? *m_pEnd : LPoint();
  switch (m_nStyle) {
    case kStyleLine:
      return *m_pStart;
    case kStyleArc:
      return ArcDirectPoint(quorl::detail::CurveArc(*this), *m_pEnd, false);
    default:
      return *m_pEnd + m_szEndOffset;
  }
}

LPoint LCurve::GetDirect(const LPoint* p) const {
  return p == m_pStart ? GetStartDirect() : GetEndDirect();
}

int LCurve::SmoothStart() {
  const quorl::detail::CurveOutlineNote note(*this);
  return SmoothAt(*this, CurveEnd::Start(*this));
}

int LCurve::SmoothEnd() {
  const quorl::detail::CurveOutlineNote note(*this);
  return SmoothAt(*this, CurveEnd::End(*this));
}

int LCurve::Smooth(const LPoint* p) {
  if (p == m_pStart) return SmoothStart();
  if (p == m_pEnd) return SmoothEnd();
  return 0;
}

quorl::detail::SmoothChain quorl::detail::CollectSmoothChain(LCurve& curve, const LPoint* p1,
                                                             const LPoint* p2) {
  SmoothChain chain;
  std::vector<LPoint*> before{curve.m_pStart};
  std::vector<LCurve*> curvesBefore;
  auto walked = [&](const LCurve* c) {
    return c == &curve ||
           std::find(curvesBefore.begin(), curvesBefore.end(), c) != curvesBefore.end() ||
           std::find(chain.curves.begin(), chain.curves.end(), c) != chain.curves.end();
  };
  // Backwards from the start node; the walk is collected in reverse.
  LPoint* p = curve.m_pStart;
  LCurve* c = curve.m_pStartLine;
  while (p != p1 && p != p2 && c && c->m_nStyle == kStyleBezier && !walked(c)) {
    p = c->GetOtherPoint(p);
    if (!p) break;
    before.push_back(p);
    curvesBefore.push_back(c);
    c = quorl::detail::LinkAt(*c, p);
    if (p == curve.m_pEnd) break;  // a closed ring
  }
  chain.points.assign(before.rbegin(), before.rend());
  chain.curves.assign(curvesBefore.rbegin(), curvesBefore.rend());
  chain.curves.push_back(&curve);
  chain.points.push_back(curve.m_pEnd);
  // Forwards from the end node.
  p = curve.m_pEnd;
  c = curve.m_pEndLine;
  while (p != p1 && p != p2 && c && c->m_nStyle == kStyleBezier && c != chain.curves.front() &&
         !walked(c)) {
    p = c->GetOtherPoint(p);
    if (!p) break;
    chain.points.push_back(p);
    chain.curves.push_back(c);
    c = quorl::detail::LinkAt(*c, p);
    if (p == curve.m_pStart) break;
  }
  return chain;
}

void LCurve::SetDirty(int bDirty) {
  for (int i = 0; i < m_aRgns.GetSize(); ++i) m_aRgns[i]->SetDirty(bDirty);
}

void LCurve::Build() {
  for (int i = 0; i < m_aRgns.GetSize(); ++i) m_aRgns[i]->Build();
}

void LCurve::Unlink() {
  if (m_pLayer) {
    m_pLayer->m_aCurves.Remove(this);
    m_pLayer = nullptr;
  }
  SetStartLine(nullptr);
  SetEndLine(nullptr);
  if (m_pStart) SetStartPoint(nullptr);
  if (m_pEnd) SetEndPoint(nullptr);
  // Each region goes once, even if it listed this curve twice; a region
  // whose border this curve was holding together goes with it.
  std::vector<LRgn*> regions;
  for (int i = 0; i < m_aRgns.GetSize(); ++i)
    if (std::find(regions.begin(), regions.end(), m_aRgns[i]) == regions.end())
      regions.push_back(m_aRgns[i]);
  m_aRgns.RemoveAll();
  for (LRgn* region : regions) {
    while (region->RemoveBorderLine(this)) {
    }
    if (!region->IsBorderValid()) {
      region->Unlink();
      delete region;
    }
  }
}
