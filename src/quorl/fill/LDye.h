// LDye: one layer of a fabric, either a plain colour or a repeating
// pattern bitmap with zoom, offset, tiling, a key colour and transparency.
// It draws itself with GDI (solid colour, tiled pattern, preview icons) and
// prepares the RGBA image and OpenGL display list through which shaded
// rendering maps the pattern onto a region.
//
// Ownership: the dye owns its four pixel blocks and its display list. A
// display list belongs to the OpenGL context that was current when it was
// compiled; a copy of a dye that has a list compiles its own from the
// copied image (when a context is current; else it has none until it is
// prepared), so deleting one dye never removes a list another still names.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/memory.h>
#include <quorl/platform/mfc_types.h>
#include <quorl/platform/win32.h>

class CDC;
class LPoint;
class LyRgnPtMapForm;
struct HGLRC__;

namespace quorl::detail {
struct DyeRecordAccess;
}  // namespace quorl::detail

// Bits of LDye::m_nFillMode.
constexpr int kDyeFillPlain = 1;    // the pattern is drawn unchanged
constexpr int kDyeFillKeyed = 2;    // pixels of the key colour are transparent
constexpr int kDyeFillShading = 4;  // the pattern is a shading mask

class QUORL_API LDye {
 public:
  // A plain dye: no pattern, tiled both ways at zoom 1.
  LDye();
  // Copies every member, the pixel blocks as new blocks.
  LDye(const LDye& d);
  ~LDye();
  // Copies every member as the copy constructor does, the two host texts
  // and m_nUserData included.
  LDye& operator=(const LDye& d);

  // Zooming is done by the renderer; the dye's pixels stay as they are.
  int ZoomPattern(double dZoom);
  // Builds m_hTexture (m_szPattern scaled up to powers of two, RGBA, with
  // the fill mode's key and shading applied) and compiles m_nList to load
  // it. 1 on success; 0 when memory runs out (after telling the user), and
  // 0 without a word when no OpenGL context is current or m_hBits does not
  // hold the rows of m_szPattern.
  int PrepareOpenGLPattern();

  // nFlags is not used by any drawing function. A plain colour fills
  // *pRect widened on every side by trunc(5 / pForm->m_dScale) (the
  // rectangle is changed; as at scale 1 without a form or at a scale of 0
  // or less); Draw leaves a pattern to the OpenGL renderer, DrawEx tiles it
  // at its natural pixel size from m_ptOrigin - m_ptOffset + ptOrg.
  void Draw(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm, CPoint& ptOrg);
  void DrawEx(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm, CPoint& ptOrg);
  // A preview that fits the rectangle, centred in it.
  void DrawIcon(CDC* pDC, CRect* pRect);
  // A tiled preview at dZoom, clipped to the rectangle, from ptOrg.
  void DrawIconEx(CDC* pDC, CRect* pRect, double dZoom, LPoint ptOrg);

  // The OpenGL context m_nList was compiled in (its lists can be called
  // only there); null when the dye has no list.
  HGLRC__* ListContext() const { return m_hListContext; }

  // Storage: the DYE record and, for a pattern, its pixels and its OpenGL
  // image. Loading compiles the image's display list when an OpenGL context
  // is current.
  int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  int LoadFromFile(void* hFile);

  int m_bPattern;          // 1: a pattern bitmap; 0: the plain m_crColor
  CString m_strText1;      // the host's text, stored with the dye
  COLORREF m_crColor;      // the plain colour
  double m_dZoomX;         // pattern pixels to drawing units, across
  double m_dZoomY;         // pattern pixels to drawing units, down
  double m_dExtra;         // the pattern's turn, in radians
  int m_nFillMode;         // kDyeFill... bits
  COLORREF m_crKey;        // the colour kDyeFillKeyed makes transparent
  BYTE m_byTolerance;      // how far from m_crKey a pixel still counts as the key
  double m_dTransparency;  // 0 opaque ... 1 invisible
  CString m_strText2;      // the host's second text, stored with the dye
  int m_bTileX;            // 1: the pattern repeats across
  int m_bTileY;            // 1: the pattern repeats down
  CSize m_szPattern;       // the pattern's size in pixels
  HGLOBAL m_hBits;         // the pattern's pixel rows (AfxGetBmpBitsEx), owned
  CSize m_szLegacy;        // a size stored with the dye and otherwise unused
  HGLOBAL m_hWork1;        // a working pixel block, owned
  HGLOBAL m_hWork2;        // a second working pixel block, owned
  CSize m_szTexture;       // the OpenGL image's size (powers of two)
  HGLOBAL m_hTexture;      // the OpenGL image (RGBA), owned
  int m_nUserData;         // the host's value
  CPoint m_ptOffset;       // the pattern's shift, in pattern pixels
  CPoint m_ptOrigin;       // the pattern's origin, relative to the region's centre
  int m_nList;             // the display list that loads the OpenGL image; 0: none

 private:
  // The DYE record's loader replaces the display list.
  friend struct quorl::detail::DyeRecordAccess;

  void CalcZoomPatternA(double dZoom);
  void CalcZoomPatternB(double dZoom);
  void DrawPattern(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm,
                   CPoint& ptOrg);
  void DrawPatternEx(CDC* pDC, unsigned int nFlags, tagRECT* pRect, CPoint& ptOrg);
  void DrawSolidColor(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm);

  // Copies the members the copy constructor copies and duplicates d's
  // blocks; the caller has freed this dye's own blocks and list.
  void CopyFrom(const LDye& d);
  void FreeBlocks();
  // Compiles m_nList from m_hTexture in the current context; leaves it -1
  // when no context is current or there is no whole image.
  void CompileList();
  // Deletes m_nList when the context it belongs to is current; a list
  // whose context is not current dies with that context.
  void DeleteList();

  // The context m_nList was compiled in.
  HGLRC__* m_hListContext;
};
