// LRgn: the texture a region wears, fresh from birth until it is given
// another, and letting go of it.
#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/rgn_fabric_p.h>

namespace {

// Fill modes a region's first dye starts with for the host's region kinds.
constexpr int kDyeModeShading = 4;
constexpr int kDyeModeKeyed = 2;

}  // namespace

void LRgn::SetTexture(LTexture* pTexture) {
  quorl::detail::Attach(this, m_pTexture, pTexture, LLayer::DBTexture);
}

namespace quorl::detail {

void WearFreshTexture(LRgn& rgn) {
  new LTexture(&rgn);  // attaches itself through SetTexture
  LDye* first =
      rgn.m_pTexture->GetSize() > 0 ? static_cast<LDye*>(rgn.m_pTexture->GetAt(0)) : nullptr;
  if (!first) return;
  if (rgn.m_dwType == kRgnSurface || rgn.m_dwType == kRgnShadingKind) {
    first->m_nFillMode = kDyeModeShading;
    first->m_crColor = 0;
  } else if (rgn.m_dwType == kRgnKeyedKind) {
    first->m_nFillMode = kDyeModeKeyed;
  }
}

void LetGoOfTexture(LRgn& rgn) { LetGo(&rgn, rgn.m_pTexture); }

}  // namespace quorl::detail
