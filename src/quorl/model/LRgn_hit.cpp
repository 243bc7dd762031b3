// LRgn: hit tests and measures (PtInRgn, GetCenter, GetBoundBox) and the
// hit-test cache behind PtInRgn.
#include <quorl/model/LRgn.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/rgn_fabric_p.h>
#include <quorl/model/rgn_hit_cache_p.h>
#include <quorl/model/rgn_hit_index_p.h>
#include <quorl/model/rgn_outline_p.h>
#include <quorl/platform/window.h>

#include <cstdint>
#include <cstring>

namespace quorl::detail {

namespace {

// Feeds every input of the hit outline to sink, in a fixed order: the
// outline is traced from exactly these values, so equal sequences trace
// equal outlines.
template <class Sink>
void visit_outline_inputs(LRgn& rgn, Sink& sink) {
  sink(rgn.m_dwType == kRgnSurface ? 1.0 : 0.0);
  sink(static_cast<double>(rgn.m_aBorder.GetSize()));
  sink(rgn.m_pSurface ? 1.0 : 0.0);
  if (!HasTracedBorder(rgn)) return;
  const auto point = [&](const LPoint& p) {
    sink(p.x);
    sink(p.y);
    sink(p.z);
  };
  int walked = 0;
  LPoint* start = WalkBorder(rgn, [&](LCurve* c, LPoint*, LPoint* to) {
    sink(static_cast<double>(c->m_nStyle));
    sink(to == c->m_pEnd ? 1.0 : 0.0);
    point(*c->m_pStart);
    point(*c->m_pEnd);
    sink(c->m_szStartOffset.cx);
    sink(c->m_szStartOffset.cy);
    sink(c->m_szStartOffset.cz);
    sink(c->m_szEndOffset.cx);
    sink(c->m_szEndOffset.cy);
    sink(c->m_szEndOffset.cz);
    ++walked;
  });
  sink(static_cast<double>(walked));
  if (start) point(*start);
}

std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct KeyWriter {
  std::vector<double>& key;
  void operator()(double v) { key.push_back(v); }
};

// Compares bit patterns, so that a NaN coordinate matches itself.
struct KeyChecker {
  const std::vector<double>& key;
  std::size_t next = 0;
  bool same = true;
  void operator()(double v) {
    if (next >= key.size() || bits_of(key[next]) != bits_of(v)) same = false;
    ++next;
  }
};

}  // namespace

RgnHitCache::~RgnHitCache() {
  if (m_rgn) DeleteObject(m_rgn);
}

bool RgnHitCache::Refresh(LRgn& rgn) {
  // A surface's outline follows its whole grid, which the key does not
  // follow: such an outline is traced afresh for every test.
  m_volatile = !HasTracedBorder(rgn) && rgn.m_pSurface;
  if (m_built && !m_volatile) {
    KeyChecker check{m_key};
    visit_outline_inputs(rgn, check);
    if (check.same && check.next == m_key.size()) return false;
  }
  m_key.clear();
  KeyWriter write{m_key};
  visit_outline_inputs(rgn, write);
  if (m_rgn) DeleteObject(m_rgn);
  m_rgn = nullptr;
  m_box = RECT{0, 0, 0, 0};
  // Hit tests run in whole drawing units on a screen DC in its default
  // mapping, so the device region's pixels are drawing units.
  HDC screen = GetDC(nullptr);
  m_rgn = TraceHitOutline(screen, rgn);
  ReleaseDC(nullptr, screen);
  if (m_rgn && GetRgnBox(m_rgn, &m_box) == NULLREGION) {
    DeleteObject(m_rgn);
    m_rgn = nullptr;
    m_box = RECT{0, 0, 0, 0};
  }
  m_built = true;
  return true;
}

bool HitCoordinate(double v, int& out) {
  if (v != v) return false;
  out = TruncToLong(v);
  return true;
}

}  // namespace quorl::detail

int LRgn::PtInRgn(LPoint pt) {
  int x, y;
  if (!quorl::detail::HitCoordinate(pt.x, x) || !quorl::detail::HitCoordinate(pt.y, y)) return 0;
  if (m_pHitCache->Refresh(*this) && !m_pHitCache->Volatile())
    quorl::detail::NoteRgnOutlineChanged(this);
  return m_pHitCache->Contains(x, y) ? 1 : 0;
}

LPoint LRgn::GetCenter() {
  if (!IsBorderValid()) return m_pSurface ? quorl::detail::SurfaceCenter(*this) : LPoint(0, 0, 0);
  double sx = 0, sy = 0;
  int n = 0;
  // The walk visits each vertex once as a curve's `from`; the last `to` is
  // the start again.
  quorl::detail::WalkBorder(*this, [&](LCurve*, LPoint* from, LPoint*) {
    sx += from->x;
    sy += from->y;
    ++n;
  });
  return LPoint(sx / n, sy / n, 0);
}

LRect LRgn::GetBoundBox() {
  if (m_pSurface && !IsBorderValid()) return quorl::detail::SurfaceBoundBox(*this);
  // A region with neither border nor surface has no area; its box is null.
  if (m_aBorder.GetSize() == 0 || !m_aBorder[0]->m_pStart) return LRect(0, 0, 0, 0);
  const LPoint& s = *m_aBorder[0]->m_pStart;
  LRect box(s, s);
  for (int i = 0; i < m_aBorder.GetSize(); ++i) box |= m_aBorder[i]->GetBoundBox();
  return box;
}
