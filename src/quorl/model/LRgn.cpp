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
#include <quorl/surface/LSurface.h>

namespace {

constexpr unsigned int kRgnClassType = 0x78;

// Fill modes a region's first dye starts with for the host's region kinds.
constexpr int kDyeModeShading = 4;
constexpr int kDyeModeKeyed = 2;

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
  new LTexture(this);  // attaches itself through SetTexture
  LDye* first = m_pTexture->GetSize() > 0 ? static_cast<LDye*>(m_pTexture->GetAt(0)) : nullptr;
  if (first && (dwType == kRgnSurface || dwType == kRgnShadingKind)) {
    first->m_nFillMode = kDyeModeShading;
    first->m_crColor = 0;
  } else if (first && dwType == kRgnKeyedKind) {
    first->m_nFillMode = kDyeModeKeyed;
  }
  spPoint[0] = spPoint[1] = nullptr;
  quorl::detail::NoteRgnMembershipChanged();
}

LRgn::~LRgn() {
  delete[] m_pPolyPt;
  if (m_pSurface) {
    m_pSurface->m_aRgns.Remove(this);
    if (m_pSurface->m_aRgns.GetSize() == 0) delete m_pSurface;
  }
  if (m_pTexture) {
    m_pTexture->m_aRgns.Remove(this);
    if (m_pTexture->m_aRgns.GetSize() == 0) delete m_pTexture;
  }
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
    m_pSurface->ChangeTo(m_aBorder);
  return 1;
}

void LRgn::SetSurface(LSurface* pSurface) {
  if (pSurface == m_pSurface) return;
  if (m_pSurface) {
    LSurface* old = m_pSurface;
    old->m_aRgns.Remove(this);
    if (old->m_aRgns.GetSize() == 0) {
      LLayer::DBSurface.Remove(old);
      delete old;
    }
  }
  m_pSurface = pSurface;
  if (pSurface) {
    if (pSurface->m_aRgns.Find(this) < 0) pSurface->m_aRgns.Add(this);
    if (LLayer::DBSurface.Find(pSurface) < 0) LLayer::DBSurface.Add(pSurface);
  }
  quorl::detail::NoteRgnOutlineChanged(this);
}

void LRgn::SetTexture(LTexture* pTexture) {
  if (pTexture == m_pTexture) return;
  if (m_pTexture) {
    LTexture* old = m_pTexture;
    old->m_aRgns.Remove(this);
    if (old->m_aRgns.GetSize() == 0) {
      LLayer::DBTexture.Remove(old);
      delete old;
    }
  }
  m_pTexture = pTexture;
  if (pTexture) {
    if (pTexture->m_aRgns.Find(this) < 0) pTexture->m_aRgns.Add(this);
    if (LLayer::DBTexture.Find(pTexture) < 0) LLayer::DBTexture.Add(pTexture);
  }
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
