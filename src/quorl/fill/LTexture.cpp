// LTexture: the dye list, its registration in LLayer::DBTexture, copying
// and drawing.
#include <quorl/fill/LTexture.h>

#include <quorl/fill/LDye.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <memory>

namespace {
constexpr DWORD kNoDye = 0xFFFFFFFF;
}  // namespace

LTexture::LTexture(LRgn* pRgn)
    : m_dwType(0), m_nSpecular(0), m_nShininess(0), m_nAttr1(0), m_nAttr2(0) {
  // The texture is registered and worn only once it holds its dye, and a
  // failed attach takes it out of the registry again: a texture that runs
  // out of memory while it is made leaves nothing pointing at it.
  auto dye = std::make_unique<LDye>();
  Add(dye.get());
  LLayer::DBTexture.Add(this);
  try {
    if (pRgn) pRgn->SetTexture(this);
  } catch (...) {
    LLayer::DBTexture.Remove(this);
    throw;
  }
  dye.release();
}

LTexture::LTexture(const LTexture& t)
    : CPtrArray(),
      m_dwType(0),
      m_nSpecular(t.m_nSpecular),
      m_nShininess(t.m_nShininess),
      m_nAttr1(0),
      m_nAttr2(0) {
  LLayer::DBTexture.Add(this);
  CopyDyes(t);
}

LTexture::~LTexture() {
  LLayer::DBTexture.Remove(this);
  // A region still wearing this texture (the host deleted it directly)
  // must not keep a dangling pointer to it.
  for (int i = 0; i < m_aRgns.GetSize(); ++i)
    if (m_aRgns[i]->m_pTexture == this) m_aRgns[i]->m_pTexture = nullptr;
  Release();
}

void LTexture::Release() {
  for (int i = 0; i < GetSize(); ++i) delete static_cast<LDye*>(GetAt(i));
  RemoveAll();
}

void LTexture::operator=(const LTexture& t) {
  if (&t == this) return;
  Release();
  CopyDyes(t);
}

void LTexture::CopyDyes(const LTexture& t) {
  for (int i = 0; i < t.GetSize(); ++i) {
    const LDye* d = static_cast<const LDye*>(t.GetAt(i));
    Add(d ? new LDye(*d) : nullptr);
  }
}

void LTexture::Draw(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm,
                    CPoint& ptOrg) {
  for (int i = 0; i < GetSize(); ++i)
    if (LDye* d = static_cast<LDye*>(GetAt(i))) d->Draw(pDC, nFlags, pRect, pForm, ptOrg);
}

void LTexture::DrawEx(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm,
                      CPoint& ptOrg) {
  for (int i = 0; i < GetSize(); ++i)
    if (LDye* d = static_cast<LDye*>(GetAt(i))) d->DrawEx(pDC, nFlags, pRect, pForm, ptOrg);
}

void LTexture::DrawSelState(CDC* pDC) {
  for (int i = 0; i < m_aRgns.GetSize(); ++i) m_aRgns[i]->DrawSelState(pDC);
}

DWORD LTexture::GetDyeIndex(LDye* pDye) {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i) == pDye) return static_cast<DWORD>(i);
  return kNoDye;
}
