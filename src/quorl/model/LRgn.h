// LRgn: a region of the drawing, the area bounded by a chain of curves.
// It assembles and checks its border chain, answers hit tests and bounding
// questions, traces its outline into device-context paths, samples the
// outline for shaded rendering and wears a fabric (LTexture) and possibly
// a surface (LSurface).
//
// Ownership: the layer owns the region. The region does not own its border
// curves; each border curve lists the region in its own region list. The
// texture and the surface are shared: each lists the regions that use it
// and is deleted when the last of them lets go. The sampled outline
// m_pPolyPt belongs to the region.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/LDB.h>
#include <quorl/platform/mfc_types.h>
#include <quorl/platform/win32.h>

#include <memory>

class CDC;
class LCurve;
class LLayer;
class LPoint;
class LRect;
class LRgn;
class LSurface;
class LTexture;
class LyRgnPtMapForm;

namespace quorl::detail {
class RgnHitCache;
struct RgnPrivateAccess;
}  // namespace quorl::detail

// A region is copied into a closed region without a layer when an owning
// list of regions is copied.
template <>
struct QUORL_API LDBElementFactory<LRgn> {
  // A new closed region without a layer.
  static LRgn* Create();
};

// Bits of LRgn::m_dwType.
constexpr DWORD kRgnClosed = 1;         // the chain is closed (buttons are born closed)
constexpr DWORD kRgnSurface = 2;        // the shape follows the surface; the border may stay open
constexpr DWORD kRgnShadingKind = 4;    // host kind: the first dye starts as a shading mask
constexpr DWORD kRgnKeyedKind = 8;      // host kind: the first dye starts with a key colour
constexpr DWORD kRgnTexturePiece = 16;  // a texture piece before its chain closes

// Number of samples per border curve in the sampled outline.
constexpr int kRgnSamplesPerCurve = 20;

class QUORL_API LRgn {
 public:
  // An open region with a fresh texture of one dye, appended to pLayer's
  // regions when pLayer is not null. Resets LRgn::spPoint.
  LRgn(LLayer* pLayer, DWORD dwType);
  // Lets go of the texture and the surface (deleting them when this was
  // their last region). Border curves are not touched: whoever deletes a
  // single region calls Unlink first.
  virtual ~LRgn();
  LRgn(const LRgn&) = delete;
  // Copies the type word and the centre only.
  void operator=(const LRgn& r);

  // The class type word the layer writers put before the region's record.
  virtual unsigned int GetClassType();
  // Storage: the REGION record, with the border as indices in the layer's
  // curves and the texture and surface as registry indices.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);

  // Dirty: the border changed since the last Build.
  int IsDirty() { return m_bDirty; }
  void SetDirty(int bDirty);

  // Border chain. AddBorderLine grows the chain from its two open ends
  // (LRgn::spPoint), following unbranched points on its own; 1 on success,
  // 0 when refused.
  int AddBorderLine(LCurve* pCurve);
  // Puts a curve split off a border curve into its place in the chain.
  int InsertBorderLine(LCurve* pCurve);
  // 1 when the curve was in the chain and has been taken out.
  int RemoveBorderLine(LCurve* pCurve);
  LPoint* GetBorderStartPoint();
  LPoint* GetBorderEndPoint();
  // 1 when the chain is unbroken, and closed unless this is a surface region.
  int IsBorderValid();
  int IsRgnBoder(LCurve* pCurve);
  int RefCount();
  // Detaches the region from its layer and from its border curves; texture
  // and surface stay attached.
  void Unlink();
  // Rebuilds the derived data; 1 when the border is valid.
  int Build();

  // Hit test in whole drawing units, by the device region rules.
  int PtInRgn(LPoint pt);
  LPoint GetCenter();
  LRect GetBoundBox();

  // Wears pSurface / pTexture (null: none), letting go of the one worn
  // before, which is deleted when this was its last region.
  void SetSurface(LSurface* pSurface);
  void SetTexture(LTexture* pTexture);

  // Traces the outline into the DC (into its path while one is open).
  void DrawBorder(CDC* pDC);
  // Dotted inverting outline: drawing it twice restores the picture.
  void DrawSelState(CDC* pDC);
  // Tints the region's area blue.
  void BlueRgn(CDC* pDC);
  // Invalidates the region's area in the window that owns the DC.
  void Invalidate(CDC* pDC, int bErase);
  // Shades the region in the current OpenGL context: one pass per dye of
  // its texture, clipped to its outline by the stencil, flat or over its
  // surface. pRect is the area rendered, in drawing units; bUseList is 1
  // where the dyes' display lists belong to the current context.
  void DrawOpenGL(tagRECT* pRect, int bUseList);

  DWORD m_dwType;         // kRgn... bits and the host's kind bits
  LSurface* m_pSurface;   // the relief worn, or null; shared
  LTexture* m_pTexture;   // the fabric worn; shared
  CPoint m_ptCenter;      // the bounding box's centre, in whole units
  LDB<LCurve> m_aBorder;  // the border curves in chain order; not owned
  LLayer* m_pLayer;       // the layer that lists the region, or null
  int m_bDirty;           // see IsDirty
  double* m_pPolyPt;      // the sampled outline (x, y pairs), owned

  // The two open ends of the chain under assembly, shared by all regions.
  static LPoint* spPoint[2];

 private:
  friend struct quorl::detail::RgnPrivateAccess;

  void CalcPolyPt();
  void MakeClipPath(CDC* pDC);
  void MakeClipPath(HDC hDC, LyRgnPtMapForm* pForm);
  // Where the background layer's regions are cut out of the mask. In the
  // window each layer's offset moves its drawing, so a hole lies the two
  // layers' offsets apart from its region; into a device context no offset
  // moves anything, and a hole lies at its region's own coordinates.
  enum class HolePlacement { kLayersOffsetsApart, kOwnCoordinates };
  // Writes the region's mask, less the background layer's regions, into
  // the stencil buffer.
  void SetStencil(tagRECT* pRect, HolePlacement holes);

  // The outline's device region and box, kept between hit tests and
  // rebuilt when the outline changes.
  std::unique_ptr<quorl::detail::RgnHitCache> m_pHitCache;
};
