// LRgn: construction and destruction, the shared texture and surface, the
// dirty mark, rebuilding and unlinking.
#include <quorl/model/LRgn.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/rgn_fabric_p.h>
#include <quorl/model/rgn_hit_cache_p.h>
#include <quorl/model/rgn_hit_index_p.h>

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
  if (pLayer) pLayer->m_aRgns.Add(this);
  try {
    quorl::detail::WearFreshTexture(*this);
  } catch (...) {
    // A region that could not be made must not stay listed in its layer.
    if (pLayer) pLayer->m_aRgns.Remove(this);
    throw;
  }
  spPoint[0] = spPoint[1] = nullptr;
  quorl::detail::NoteRgnMembershipChanged();
}

LRgn::~LRgn() {
  delete[] m_pPolyPt;
  if (m_pSurface) quorl::detail::LetGoOfSurface(*this);
  if (m_pTexture) quorl::detail::LetGoOfTexture(*this);
  quorl::detail::NoteRgnMembershipChanged();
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

int LRgn::Build() {
  m_bDirty = 0;
  quorl::detail::NoteRgnOutlineChanged(this);
  if (!IsBorderValid()) return 0;
  if (m_dwType != kRgnSurface)
    CalcPolyPt();
  else if (m_pSurface)
    quorl::detail::SurfaceFollowBorder(*this);
  return 1;
}

void LRgn::Unlink() {
  if (m_pLayer) {
    m_pLayer->m_aRgns.Remove(this);
    m_pLayer = nullptr;
  }
  for (int i = 0; i < m_aBorder.GetSize(); ++i) m_aBorder[i]->m_aRgns.Remove(this);
  m_aBorder.RemoveAll();
  quorl::detail::NoteRgnMembershipChanged();
}
