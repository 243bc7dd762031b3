// LRgn: construction and destruction, the shared texture and surface, the
// dirty mark, rebuilding and unlinking.
#include <quorl/model/LRgn.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/rgn_fabric_p.h>
#include <quorl/model/rgn_hit_cache_p.h>
#include <quorl/model/rgn_hit_index_p.h>
#include <quorl/model/rgn_private_access_p.h>

int quorl::detail::RegionsBornBare::s_depth = 0;

namespace {

constexpr unsigned int kRgnClassType = 0x78;

}  // namespace

LRgn::LRgn(LLayer* pLayer, DWORD dwType)
    : m_dwType(dwType),
      m_pSurface(nullptr),
      m_pTexture(nullptr),
      m_pLayer(pLayer),
      m_bDirty(0),
      m_pPolyPt(nullptr),
      m_pHitCache(std::make_unique<quorl::detail::RgnHitCache>()) {
  // The region is listed before its texture is made, so a failure in the texture step has to take
  // it out again.
  if (pLayer) pLayer->m_aRgns.Add(this);
  if (!quorl::detail::RegionsBornBare::Active()) {
    try {
      quorl::detail::WearFreshTexture(*this);
    } catch (...) {
      // A region that could not be made must not stay listed in its layer.
      if (pLayer) pLayer->m_aRgns.Remove(this);
      throw;
    }
  }
  // The two chain ends are shared by all regions, so constructing any region drops the ends of a
  // chain still being assembled.
  spPoint[0] = spPoint[1] = nullptr;
  if (pLayer) quorl::detail::NoteRgnAppended(this, pLayer->m_aRgns);
}

LRgn::~LRgn() {
  delete[] m_pPolyPt;
  if (m_pSurface) quorl::detail::LetGoOfSurface(*this);
  if (m_pTexture) quorl::detail::LetGoOfTexture(*this);
  quorl::detail::NoteRgnDestroyed(this);
}

void LRgn::operator=(const LRgn& r) {
  if (&r == this) return;
  m_dwType = r.m_dwType;
  m_ptCenter = r.m_ptCenter;
  quorl::detail::NoteRgnOutlineChanged(this);
}

unsigned int LRgn::GetClassType() { return kRgnClassType; }

void LRgn::SetDirty(int bDirty) {
  m_bDirty = bDirty;
  quorl::detail::NoteRgnOutlineChanged(this);
}

// The dirty mark is cleared before the border check, so a broken chain returns 0 with the mark
// down and the sampled outline left as it was.
int LRgn::Build() {
  m_bDirty = 0;
  quorl::detail::NoteRgnOutlineChanged(this);
  if (!IsBorderValid()) return 0;
  // The whole type word is compared, not one bit: 2 follows the surface, while 3 (surface and
  // closed) samples the outline. Type 2 without a surface rebuilds nothing and still returns 1.
  if (m_dwType != kRgnSurface)
    CalcPolyPt();
  else if (m_pSurface)
    quorl::detail::SurfaceFollowBorder(*this);
  return 1;
}

void LRgn::Unlink() {
  if (m_pLayer) {
    if (m_pLayer->m_aRgns.Remove(this)) quorl::detail::NoteRgnLeft(this, m_pLayer->m_aRgns);
    m_pLayer = nullptr;
  }
  // Each curve's back link goes first, because m_aBorder is the only way to reach those curves.
  for (int i = 0; i < m_aBorder.GetSize(); ++i) m_aBorder[i]->m_aRgns.Remove(this);
  m_aBorder.RemoveAll();
}
