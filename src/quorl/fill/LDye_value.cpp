// LDye as a value: defaults, copies with blocks of their own, destruction,
// and the zoom hooks that leave the pixels to the renderer.
#include <quorl/fill/LDye.h>

#include <quorl/fill/locked_block_p.h>

#include <cstring>

namespace {

// A new zero-filled block with the size and bytes of hSource; null for a
// null source or when memory runs out.
HGLOBAL duplicate_block(HGLOBAL hSource) {
  if (!hSource) return nullptr;
  const SIZE_T size = GlobalSize(hSource);
  HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!hCopy) return nullptr;
  quorl::detail::LockedBlock from(hSource), to(hCopy);
  if (from.bytes() && to.bytes()) std::memcpy(to.bytes(), from.bytes(), size);
  return hCopy;
}

void free_block(HGLOBAL& hBlock) {
  if (hBlock) GlobalFree(hBlock);
  hBlock = nullptr;
}

}  // namespace

LDye::LDye()
    : m_bPattern(0),
      m_crColor(RGB(119, 12, 105)),
      m_dZoomX(1.0),
      m_dZoomY(1.0),
      m_dExtra(0.0),
      m_nFillMode(kDyeFillPlain),
      m_crKey(RGB(255, 255, 255)),
      m_byTolerance(10),
      m_dTransparency(0.0),
      m_bTileX(1),
      m_bTileY(1),
      m_szPattern(0, 0),
      m_hBits(nullptr),
      m_szLegacy(0, 0),
      m_hWork1(nullptr),
      m_hWork2(nullptr),
      m_szTexture(0, 0),
      m_hTexture(nullptr),
      m_nUserData(0),
      m_ptOffset(0, 0),
      m_ptOrigin(0, 0),
      m_nList(-1),
      m_hListContext(nullptr) {}

LDye::LDye(const LDye& d) : LDye() { CopyFrom(d); }

LDye::~LDye() {
  FreeBlocks();
  DeleteList();
}

LDye& LDye::operator=(const LDye& d) {
  if (this == &d) return *this;
  FreeBlocks();
  DeleteList();
  CopyFrom(d);
  m_strText1 = d.m_strText1;
  m_strText2 = d.m_strText2;
  m_nUserData = d.m_nUserData;
  return *this;
}

void LDye::CopyFrom(const LDye& d) {
  m_bPattern = d.m_bPattern;
  m_crColor = d.m_crColor;
  m_nFillMode = d.m_nFillMode;
  m_crKey = d.m_crKey;
  m_byTolerance = d.m_byTolerance;
  m_dTransparency = d.m_dTransparency;
  m_bTileX = d.m_bTileX;
  m_bTileY = d.m_bTileY;
  m_dZoomX = d.m_dZoomX;
  m_dZoomY = d.m_dZoomY;
  m_dExtra = d.m_dExtra;
  m_szPattern = d.m_szPattern;
  m_szTexture = d.m_szTexture;
  m_nUserData = 0;
  m_ptOffset = CPoint(0, 0);
  m_ptOrigin = CPoint(0, 0);
  m_szLegacy = CSize(0, 0);
  m_strText1.Empty();
  m_strText2.Empty();
  if (d.m_bPattern) {
    m_hBits = duplicate_block(d.m_hBits);
    m_hWork1 = duplicate_block(d.m_hWork1);
    m_hWork2 = duplicate_block(d.m_hWork2);
    m_hTexture = duplicate_block(d.m_hTexture);
  }
  // The source's list stays the source's: this dye compiles its own.
  m_nList = -1;
  m_hListContext = nullptr;
  if (d.m_nList != -1) CompileList();
}

void LDye::FreeBlocks() {
  free_block(m_hBits);
  free_block(m_hWork1);
  free_block(m_hWork2);
  free_block(m_hTexture);
}

int LDye::ZoomPattern(double /*dZoom*/) { return 1; }

void LDye::CalcZoomPatternA(double /*dZoom*/) {}

void LDye::CalcZoomPatternB(double /*dZoom*/) {}
