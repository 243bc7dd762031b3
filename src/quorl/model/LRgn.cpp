// LRgn: construction and destruction, the shared texture and surface, the
// dirty mark, rebuilding and unlinking.
#include <quorl/model/LRgn.h>

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/rgn_hit_cache_p.h>
#include <quorl/model/rgn_hit_index_p.h>
#include <quorl/model/rgn_private_access_p.h>
#include <quorl/surface/LSurface.h>

int quorl::detail::RegionsBornBare::s_depth = 0;

namespace {

constexpr unsigned int kRgnClassType = 0x78;

// Fill modes a region's first dye starts with for the host's region kinds.
constexpr int kDyeModeShading = 4;
constexpr int kDyeModeKeyed = 2;

// Textures and surfaces are shared by the regions in their m_aRgns and are
// deleted (which takes them out of their registry) when the last goes.
template <class Shared>
void let_go(LRgn* rgn, Shared* shared) {
  shared->m_aRgns.Remove(rgn);
  if (shared->m_aRgns.GetSize() == 0) delete shared;
}

// Points rgn's `slot` at `next`, letting go of what it held; the new one is
// listed as used by rgn and registered. The lists grow before anything
// changes, so running out of memory leaves rgn wearing what it wore.
template <class Shared>
void attach(LRgn* rgn, Shared*& slot, Shared* next, LDB<Shared>& registry) {
  if (next == slot) return;
  if (next) {
    if (registry.Find(next) < 0) registry.Add(next);
    if (next->m_aRgns.Find(rgn) < 0) next->m_aRgns.Add(rgn);
  }
  if (slot) let_go(rgn, slot);
  slot = next;
}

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
  if (!quorl::detail::RegionsBornBare::Active()) {
    try {
      new LTexture(this);  // attaches itself through SetTexture
    } catch (...) {
      // A region that could not be made must not stay listed in its layer.
      if (pLayer) pLayer->m_aRgns.Remove(this);
      throw;
    }
  }
  LDye* first = m_pTexture && m_pTexture->GetSize() > 0 ? static_cast<LDye*>(m_pTexture->GetAt(0)) : nullptr;
  if (first && (dwType == kRgnSurface || dwType == kRgnShadingKind)) {
    first->m_nFillMode = kDyeModeShading;
    first->m_crColor = 0;
  } else if (first && dwType == kRgnKeyedKind) {
    first->m_nFillMode = kDyeModeKeyed;
  }
  spPoint[0] = spPoint[1] = nullptr;
  if (pLayer) quorl::detail::NoteRgnAppended(this, pLayer->m_aRgns);
}

LRgn::~LRgn() {
  delete[] m_pPolyPt;
  if (m_pSurface) let_go(this, m_pSurface);
  if (m_pTexture) let_go(this, m_pTexture);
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

int LRgn::Build() {
  m_bDirty = 0;
  quorl::detail::NoteRgnOutlineChanged(this);
  if (!IsBorderValid()) return 0;
  if (m_dwType != kRgnSurface)
    CalcPolyPt();
  else if (m_pSurface)
    m_pSurface->ChangeTo(m_aBorder);
  return 1;
}

void LRgn::SetSurface(LSurface* pSurface) {
  if (pSurface == m_pSurface) return;
  attach(this, m_pSurface, pSurface, LLayer::DBSurface);
  quorl::detail::NoteRgnOutlineChanged(this);
}

void LRgn::SetTexture(LTexture* pTexture) { attach(this, m_pTexture, pTexture, LLayer::DBTexture); }

void LRgn::Unlink() {
  if (m_pLayer) {
    if (m_pLayer->m_aRgns.Remove(this)) quorl::detail::NoteRgnLeft(this, m_pLayer->m_aRgns);
    m_pLayer = nullptr;
  }
  for (int i = 0; i < m_aBorder.GetSize(); ++i) m_aBorder[i]->m_aRgns.Remove(this);
  m_aBorder.RemoveAll();
}
