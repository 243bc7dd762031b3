// LRgn: the border chain. Assembling it from its open ends, inserting split
// pieces, finding its start and end points and checking that it is whole.
#include <quorl/model/LRgn.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/rgn_fabric_p.h>
#include <quorl/model/rgn_hit_index_p.h>

LPoint* LRgn::spPoint[2] = {nullptr, nullptr};

namespace {

bool touches(const LCurve* c, const LPoint* p) { return c->m_pStart == p || c->m_pEnd == p; }

// Puts c at the open end of the chain that side names: 0 the front, 1 the back.
void put_at_side(LDB<LCurve>& chain, LCurve* c, int side) {
  if (side == 1)
    chain.Add(c);
  else
    chain.InsertAt(0, c);
}

// The end of `a` that `b` does not share; null when they share no end.
LPoint* unshared_end(const LCurve* a, const LCurve* b) {
  if (b->m_pStart == a->m_pStart) return a->m_pEnd;
  if (b->m_pStart == a->m_pEnd) return a->m_pStart;
  if (b->m_pEnd == a->m_pStart) return a->m_pEnd;
  if (b->m_pEnd == a->m_pEnd) return a->m_pStart;
  return nullptr;
}

}  // namespace

int LRgn::AddBorderLine(LCurve* c) {
  if (!c) return 0;
  int side = 1;
  if (m_aBorder.GetSize() == 0) {
    spPoint[0] = c->m_pStart;
    spPoint[1] = c->m_pEnd;
  } else {
    if (c == m_aBorder[0] || c == m_aBorder[m_aBorder.GetSize() - 1]) return 0;
    side = -1;
    for (int s = 0; s <= 1 && side < 0; ++s) {
      // An open end that another region's construction has cleared touches nothing.
      if (spPoint[s] && touches(c, spPoint[s])) {
        spPoint[s] = c->GetOtherPoint(spPoint[s]);
        side = s;
      }
    }
    if (side < 0) return 0;
  }
  put_at_side(m_aBorder, c, side);

  // Follow the run of unbranched points beyond the new end. Meeting a curve
  // of the chain again (a curve looping back onto its own point) ends the
  // run instead of going round for ever; the curve's region list answers
  // first, so long chains are not searched at every step.
  for (;;) {
    c->m_aRgns.Add(this);
    if (m_dwType == kRgnSurface || spPoint[0] == spPoint[1]) break;
    LPoint* p = spPoint[side];
    if (!p || p->m_aLines.GetSize() != 2) break;  // the point's RefCount
    LCurve* next = p->m_aLines[0] == c ? p->m_aLines[1] : p->m_aLines[0];
    if (!next || (next->m_aRgns.Find(this) >= 0 && m_aBorder.Find(next) >= 0)) break;
    c = next;
    spPoint[side] = c->GetOtherPoint(p);
    put_at_side(m_aBorder, c, side);
  }

  if (spPoint[0] == spPoint[1]) {
    m_dwType = kRgnClosed;
    LPoint* p = GetBorderStartPoint();
    if (p) {
      LRect box(*p, *p);
      for (int i = 0; i < m_aBorder.GetSize() && p; ++i) {
        p = m_aBorder[i]->GetOtherPoint(p);
        if (!p) break;
        if (p->x < box.left) box.left = p->x;
        if (p->x > box.right) box.right = p->x;
        if (p->y < box.top) box.top = p->y;
        if (p->y > box.bottom) box.bottom = p->y;
      }
      m_ptCenter.x = quorl::detail::TruncToLong(box.left + box.right) / 2;
      m_ptCenter.y = quorl::detail::TruncToLong(box.top + box.bottom) / 2;
    }
  }
  quorl::detail::NoteRgnOutlineChanged(this);
  return 1;
}

int LRgn::InsertBorderLine(LCurve* c) {
  if (!c) return 0;
  const int n = m_aBorder.GetSize();
  int position = -1;
  if (m_dwType != kRgnSurface) {
    for (int i = 0; i < n && position < 0; ++i) {
      const LCurve* here = m_aBorder[i];
      const LCurve* before = m_aBorder[i == 0 ? n - 1 : i - 1];
      if ((touches(here, c->m_pStart) && touches(before, c->m_pEnd)) ||
          (touches(here, c->m_pEnd) && touches(before, c->m_pStart)))
        position = i;
    }
  } else if (n == 1) {
    if (touches(c, m_aBorder[0]->m_pStart))
      position = 0;
    else if (touches(c, m_aBorder[0]->m_pEnd))
      position = 1;
  } else {
    for (int i = 0; i < n && position < 0; ++i) {
      const LCurve* here = m_aBorder[i];
      LPoint* e;
      if (touches(here, c->m_pStart))
        e = c->m_pEnd;
      else if (touches(here, c->m_pEnd))
        e = c->m_pStart;
      else
        continue;
      if (i > 0 && touches(m_aBorder[i - 1], e))
        position = i;
      else if (i < n - 1 && touches(m_aBorder[i + 1], e))
        position = i + 1;
      else if (i == 0)
        position = 0;
      else if (i == n - 1)
        position = n;
    }
  }
  if (position < 0) return 0;
  m_aBorder.InsertAt(position, c);
  // The surface's first row follows the border: it gains a column where
  // the chain gained a curve.
  if (m_dwType == kRgnSurface && m_pSurface)
    quorl::detail::SurfaceInsertCol(*this, position > 1 ? position : 1, 0.5);
  c->m_aRgns.Add(this);
  quorl::detail::NoteRgnOutlineChanged(this);
  return 1;
}

int LRgn::RemoveBorderLine(LCurve* c) {
  const int i = m_aBorder.Find(c);
  if (i < 0) return 0;
  m_aBorder.RemoveAt(i);
  // The surface may delete itself with its last removable column; it then
  // clears m_pSurface.
  if (m_dwType == kRgnSurface && m_pSurface && IsBorderValid())
    quorl::detail::SurfaceRemoveCol(*this, i);
  quorl::detail::NoteRgnOutlineChanged(this);
  return 1;
}

LPoint* LRgn::GetBorderStartPoint() {
  const int n = m_aBorder.GetSize();
  if (n == 0) return nullptr;
  if (n == 1) return m_aBorder[0]->m_pStart;
  return unshared_end(m_aBorder[0], m_aBorder[1]);
}

LPoint* LRgn::GetBorderEndPoint() {
  const int n = m_aBorder.GetSize();
  if (n == 0) return nullptr;
  if (n == 1) return m_aBorder[0]->m_pEnd;
  return unshared_end(m_aBorder[n - 1], m_aBorder[n - 2]);
}

int LRgn::IsBorderValid() {
  if (m_aBorder.GetSize() == 0) return 0;
  LPoint* const start = GetBorderStartPoint();
  LPoint* p = start;
  for (int i = 0; i < m_aBorder.GetSize(); ++i) {
    p = m_aBorder[i]->GetOtherPoint(p);
    if (!p) return 0;
  }
  return m_dwType == kRgnSurface || p == start;
}

int LRgn::IsRgnBoder(LCurve* c) { return m_aBorder.Find(c) >= 0; }

int LRgn::RefCount() { return m_aBorder.GetSize(); }
