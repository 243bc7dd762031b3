// LSpline: attached points, which keep their position relative to the
// spline when it is reshaped.
#include <quorl/geometry/LSpline.h>

#include <algorithm>

int LSpline::AddAttachPoint(LPoint* p) {
  // A control point shapes the spline and cannot follow it.
  if (!p || IsCtlPoint(p)) return 0;
  if (GetAttachPtIndex(p) < 0) m_aAttachPts.Add(p);
  p->m_pSpline = this;
  RecordAnchor(p);
  return 1;
}

int LSpline::UnAssocWithAttachPt(LPoint* p) {
  const int i = GetAttachPtIndex(p);
  if (i < 0) return 0;
  m_aAttachPts.RemoveAt(i);
  if (GetAttachPtIndex(p) < 0) {
    m_aAnchors.erase(std::remove_if(m_aAnchors.begin(), m_aAnchors.end(),
                                    [p](const AttachAnchor& a) { return a.pPoint == p; }),
                     m_aAnchors.end());
    if (p && p->m_pSpline == this) p->m_pSpline = nullptr;
  }
  return 1;
}

LSpline::AttachAnchor* LSpline::FindAnchor(const LPoint* p) {
  for (AttachAnchor& a : m_aAnchors)
    if (a.pPoint == p) return &a;
  return nullptr;
}

// Without a spline of some length there is no relative position: the point
// stays unanchored until AdjAttachPts finds one.
void LSpline::RecordAnchor(LPoint* p) {
  AttachAnchor* known = FindAnchor(p);
  if (RelativeLength() == 0) {
    if (known) m_aAnchors.erase(m_aAnchors.begin() + (known - m_aAnchors.data()));
    return;
  }
  const LRCoord rc = PreciseRCoord(*p);
  if (known)
    known->rc = rc;
  else
    m_aAnchors.push_back({p, rc});
}

void LSpline::AdjAttachPts() {
  // Points taken off the list by other means lose their anchors.
  m_aAnchors.erase(
      std::remove_if(m_aAnchors.begin(), m_aAnchors.end(),
                     [this](const AttachAnchor& a) { return GetAttachPtIndex(a.pPoint) < 0; }),
      m_aAnchors.end());
  if (RelativeLength() == 0) return;
  for (int i = 0; i < m_aAttachPts.GetSize(); ++i) {
    LPoint* p = m_aAttachPts[i];
    if (!p || p->m_pSpline != this) continue;  // attached to another spline since
    const AttachAnchor* anchor = FindAnchor(p);
    if (!anchor) {
      RecordAnchor(p);
      continue;
    }
    // Where no direction exists at the anchor the spline's own point there
    // is the best position; the height stays the point's own.
    int ok = 1;
    const LPoint target = GetPtFromRCoord(anchor->rc, &ok);
    p->OffsetBy(LSize(target.x - p->x, target.y - p->y, 0));
  }
}
