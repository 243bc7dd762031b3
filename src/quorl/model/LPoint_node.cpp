// LPoint as a node of the drawing graph: registration with its layer,
// removal together with its curves, propagation of marks and rebuilds to
// the curves, the re-smoothing of straight curves when it moves, and the
// node's own drawing.
#include <quorl/geometry/LPoint.h>

#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/curve_p.h>
#include <quorl/model/dc_state_p.h>
#include <quorl/model/rgn_hit_index_p.h>
#include <quorl/platform/CDC.h>

#include <algorithm>
#include <memory>
#include <vector>

using quorl::detail::kStyleBezier;
using quorl::detail::kStyleLine;

namespace {

// The node mark's half size in device pixels.
constexpr int kNodeMarkRadius = 3;

// Visits, in link order, each Bezier curve at node that is not the joined
// neighbour of one visited before; visit returns that neighbour, or null
// when it is not to be skipped.
template <class Visit>
void ForEachBezierChain(const LPoint& node, Visit visit) {
  std::vector<const LCurve*> handled;
  for (int i = 0; i < node.m_aLines.GetSize(); ++i) {
    LCurve* c = node.m_aLines[i];
    if (c->m_nStyle != kStyleBezier ||
        std::find(handled.begin(), handled.end(), c) != handled.end())
      continue;
    if (const LCurve* neighbour = visit(*c)) handled.push_back(neighbour);
  }
}

}  // namespace

// A moved node takes the straight curves at it along: each re-smooths both
// its ends, so the smooth neighbours beyond it follow the new direction.
// The regions these curves border have a new outline, which the layers'
// hit indexes are told even when the host marks nothing dirty.
void LPoint::OffsetBy(const LSize& s) {
  *this += s;
  for (int i = 0; i < m_aLines.GetSize(); ++i) {
    LCurve* c = m_aLines[i];
    quorl::detail::NoteCurveOutlineChanged(c);
    if (c->m_nStyle != kStyleLine) continue;
    c->SmoothStart();
    c->SmoothEnd();
    quorl::detail::NoteCurveOutlineChanged(c->GetLine(c->GetOtherPoint(this)));
  }
}

LPoint::LPoint(LLayer* pLayer, double x_, double y_, double z_)
    : x(x_), y(y_), z(z_), m_pLayer(pLayer) {
  if (pLayer) pLayer->m_aPoints.Add(this);
}

LPoint::LPoint(LLayer* pLayer, const LPoint& pt) : LPoint(pLayer, pt.x, pt.y, pt.z) {}

void LPoint::Unlink() {
  if (m_pLayer) {
    m_pLayer->m_aPoints.Remove(this);
    m_pLayer = nullptr;
  }
  while (m_aLines.GetSize() > 0) {
    LCurve* c = m_aLines[0];
    // The chain through this node survives as one curve.
    if (LCurve* neighbour = c->GetLine(this)) neighbour->Coalition(c);
    // Plain assignments: c lets go of this node without this node losing
    // its last link (and with it its life) half-way.
    if (c->m_pStart == this) c->m_pStart = nullptr;
    if (c->m_pEnd == this) c->m_pEnd = nullptr;
    c->Unlink();
    while (m_aLines.Remove(c)) {
    }
    delete c;
  }
  m_aLines.RemoveAll();
}

void LPoint::SetDirty(int bDirty) {
  for (int i = 0; i < m_aLines.GetSize(); ++i) m_aLines[i]->SetDirty(bDirty);
}

void LPoint::Build() {
  for (int i = 0; i < m_aLines.GetSize(); ++i) m_aLines[i]->Build();
}

void LPoint::AutoSmooth(LPoint* p1, LPoint* p2) {
  ForEachBezierChain(*this, [&](LCurve& c) -> const LCurve* {
    LCurve* neighbour = c.GetLine(this);
    if (!neighbour) (c.m_pStart == this ? c.m_szStartOffset : c.m_szEndOffset) = LSize();
    c.AutoSmooth(p1, p2);
    return neighbour;
  });
}

void LPoint::Draw(CDC* pDC) const {
  POINT device = *this;
  pDC->LPtoDP(&device);
  quorl::detail::SavedDC saved(pDC);
  pDC->SetMapMode(MM_TEXT);
  pDC->SetViewportOrg(0, 0);
  pDC->SetWindowOrg(0, 0);
  pDC->Ellipse(device.x - kNodeMarkRadius, device.y - kNodeMarkRadius, device.x + kNodeMarkRadius,
               device.y + kNodeMarkRadius);
}

void LPoint::DrawDirect(CDC* pDC) const {
  for (int i = 0; i < m_aLines.GetSize(); ++i) m_aLines[i]->DrawDirect(pDC, this);
}

void LPoint::DrawLink(CDC* pDC) const {
  for (int i = 0; i < m_aLines.GetSize(); ++i) {
    LCurve* c = m_aLines[i];
    c->Draw(pDC);
    // Moving this node turns a straight curve, and with it the smooth
    // neighbour at its far end.
    if (c->m_nStyle == kStyleLine)
      if (LCurve* beyond = c->GetLine(c->GetOtherPoint(this))) beyond->Draw(pDC);
  }
}

void LPoint::DrawSmooth(CDC* pDC, LPoint* p1, LPoint* p2) const {
  ForEachBezierChain(*this, [&](LCurve& c) -> const LCurve* {
    const LCurve* neighbour = c.GetLine(this);
    c.DrawWithSmooth(pDC, p1, p2);
    return neighbour && neighbour->m_nStyle == kStyleBezier ? neighbour : nullptr;
  });
}

void LPoint::DrawHeight(CDC* pDC, const LPoint& ptRef) const {
  if (m_aLines.GetSize() == 0) return;
  // This node sits on the reference line; a node at the other end of a
  // curve appears above it by as much as it is higher.
  const double h = ptRef.y + z;
  std::vector<std::unique_ptr<LPoint>> points;
  std::vector<std::unique_ptr<LCurve>> curves;
  points.push_back(std::make_unique<LPoint>(x, h - z, 0.0));
  LPoint* centre = points.front().get();
  for (int i = 0; i < m_aLines.GetSize(); ++i) {
    const LCurve& c = *m_aLines[i];
    const LPoint* other = c.GetOtherPoint(this);
    if (!other) continue;
    points.push_back(std::make_unique<LPoint>(other->x, h - other->z, 0.0));
    LPoint* far = points.back().get();
    auto elevation = std::make_unique<LCurve>();
    *elevation = c;
    // An offset's height becomes its upward extent.
    elevation->m_szStartOffset =
        LSize(elevation->m_szStartOffset.cx, -elevation->m_szStartOffset.cz, 0);
    elevation->m_szEndOffset = LSize(elevation->m_szEndOffset.cx, -elevation->m_szEndOffset.cz, 0);
    // Plain links: the elevation belongs to no node list.
    const bool startsHere = c.m_pStart == this;
    elevation->m_pStart = startsHere ? centre : far;
    elevation->m_pEnd = startsHere ? far : centre;
    curves.push_back(std::move(elevation));
  }
  quorl::detail::SavedDC saved(pDC);
  pDC->SetROP2(R2_NOT);
  for (const auto& c : curves) c->Draw(pDC);
}

LCurve* LPoint::IsOnDirect(const LPoint& pt, double dTol) const {
  for (int i = 0; i < m_aLines.GetSize(); ++i)
    if (m_aLines[i]->IsOnDirect(pt, dTol, this) == this) return m_aLines[i];
  return nullptr;
}
