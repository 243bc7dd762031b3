// LLayer: one sheet of a drawing. It lists its points, curves, regions and
// text blocks, owns everything it lists (its destructor deletes them all,
// Release deletes one), and answers the questions editing asks: is this
// pointer still mine, where is it, what lies under the cursor.
//
// Invariants kept by Add: both end points of a layer's curve, every border
// curve of a layer's region, every region that a layer's curve borders and
// every curve linked to a layer's point are in the same layer, and each
// object's own layer pointer names the layer that lists it.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/LDB.h>
#include <quorl/platform/memory.h>
#include <quorl/platform/mfc_types.h>

class CDC;
class LCurve;
class LPoint;
class LRgn;
class LSurface;
class LTextBlock;
class LTexture;

class QUORL_API LLayer {
 public:
  // Empty, active, offset (0, 0), no name, kind 1 (no memory blocks), host
  // values 0, both memory blocks null.
  LLayer();
  // Copying would make two owners of one graph; assignment exists for the
  // host, which empties the copy's lists before deleting it.
  LLayer(const LLayer&) = delete;
  // Deletes every point, curve, region and text block it lists, without
  // unlinking them (the whole graph goes at once). The two memory blocks
  // belong to the host, which frees them (a layer copy shares them).
  virtual ~LLayer();
  // Copies every field; the containers list the very same objects, whose
  // own layer pointers still name the source.
  LLayer& operator=(const LLayer& src);

  // Storage: the plain layer stream (textures and surfaces stay in the
  // registries) and the extended one (carrying the layer's textures and
  // surfaces). Loading expects an empty layer. Non-zero on success.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);
  virtual int SaveToFileEx(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFileEx(void* hFile);

  // 1 when p is not null and listed in this layer's container of its kind.
  int IsValidPtr(const LPoint* p) const;
  int IsValidPtr(const LCurve* p) const;
  int IsValidPtr(const LRgn* p) const;
  // 1 when p is not null and registered in DBTexture / DBSurface.
  static int IsValidPtr(const LTexture* p);
  static int IsValidPtr(const LSurface* p);
  // Index of the first occurrence in the container of that kind, or -1; a
  // null pointer is searched like any other.
  int FindPtr(const LPoint* p) const;
  int FindPtr(const LCurve* p) const;
  int FindPtr(const LRgn* p) const;
  static int FindPtr(const LTexture* p);
  static int FindPtr(const LSurface* p);

  // Hit tests, searched from the most recently added object back; all find
  // nothing on an inactive layer.
  // The last point within dTol of pt in three dimensions.
  LPoint* IsOnPoint(const LPoint& pt, double dTol) const;
  // The last curve whose IsOn(pt, dTol) holds.
  LCurve* IsOnLine(const LPoint& pt, double dTol) const;
  // The last region whose type word shares a bit with nTypeMask and whose
  // outline holds pt; a mask of 0 finds nothing.
  LRgn* IsOnRgn(const LPoint& pt, unsigned int nTypeMask) const;

  // Moves the object into this layer together with everything hanging on
  // it (a point's curves, a curve's end points and regions, a region's
  // border curves), taking each out of the layer it was in.
  void Add(LPoint* p);
  void Add(LCurve* c);
  void Add(LRgn* r);

  // Unlinks the object from everything and deletes it; null does nothing.
  // Always 1.
  int Release(LPoint* p);
  int Release(LCurve* c);
  int Release(LRgn* r);

  // Shaded rendering through the module's OpenGL contexts. SetOpenGLDC
  // and SetOpenGLMemDC make the window's or the memory bitmap's context
  // current and reset its state. DrawOpenGL renders the layer (nFlags: 2
  // the regions, 1 the curves; text blocks always) into the window, or
  // composed over pDC's picture when pDC is given; DrawRgnOpenGL renders
  // one region the same way.
  void SetOpenGLDC();
  void SetOpenGLMemDC();
  void DrawOpenGL(CPoint ptOrg, double dScale, RECT* pRect, UINT nFlags, CDC* pDC);
  void DrawRgnOpenGL(CPoint& ptOrg, double dScale, RECT* pRect, LRgn* pRgn, CDC* pDC);

  int m_nUserData = 0;            // the host's value; copied, never stored
  CPoint m_ptOffset;              // the layer's offset in drawing units
  int m_nKind = 1;                // 0: the layer carries the two memory blocks
  CString m_strName;              // the layer's name, stored with it
  int m_bActive = 1;              // 0: the hit tests find nothing
  int m_nAttr1 = 0;               // host values stored with the layer
  int m_nAttr2 = 0;               // the second host value stored with the layer
  HGLOBAL m_hData1 = nullptr;     // memory blocks of a kind-0 layer; the host frees them
  HGLOBAL m_hData2 = nullptr;     // the second memory block of a kind-0 layer
  LDB<LPoint> m_aPoints;          // the layer's points, owned
  LDB<LCurve> m_aCurves;          // the layer's curves, owned
  LDB<LRgn> m_aRgns;              // regions, buttons and texture pieces
  LDB<LTextBlock> m_aTextBlocks;  // the layer's text blocks, owned

  // Every live texture and surface registers itself here; neither list
  // owns its entries.
  static LDB<LTexture> DBTexture;
  static LDB<LSurface> DBSurface;

 private:
  // The screen-sized picture from pDC's device origin into the memory
  // bitmap, and back; pRect and dScale are not used.
  void CopyOriginBits(CDC* pDC, RECT* pRect, double dScale);
  void CopyOpenGLRst(CDC* pDC, RECT* pRect, double dScale);
};
