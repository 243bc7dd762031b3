// LCurve: the edge of a drawing, a curve between two shared point nodes,
// registered in a layer and bordering any number of regions. Its shape is a
// style (0 straight, 1 circular arc, 2 cubic Bezier) and two offsets, one at
// each end; at each end it may be linked smoothly to one neighbour curve
// that meets it there. The curve keeps no geometry of its own: every shape
// operation builds the style's value object from the nodes and offsets.
//
// Links and ownership: the curve is listed in the curve list of each node
// it holds and in its layer's curves; a neighbour linked at an end holds
// that end's node and links back. The curve owns none of its nodes,
// neighbours or regions; it deletes a node only when it drops the node's
// last link, and a region only when unlinking breaks the region's border.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/LSize.h>
#include <quorl/platform/LDB.h>
#include <quorl/platform/win32.h>

class CDC;
class LLayer;
class LRgn;

class QUORL_API LCurve {
 public:
  // A curve of the style, appended to pLayer's curves when pLayer is set;
  // no nodes, no neighbours, zero offsets.
  explicit LCurve(LLayer* pLayer = nullptr, int nStyle = 0);
  // A copy would be listed nowhere while naming the original's nodes and
  // neighbours; copy the shape with operator= instead.
  LCurve(const LCurve&) = delete;
  // Releases the region list (not the regions); does not unlink.
  ~LCurve();
  // Copies the style and the two offsets only.
  void operator=(const LCurve& c);

  // Style and nodes.
  int GetStyle() const { return m_nStyle; }
  // 0 when the style is already nStyle. Otherwise converts the offsets to
  // the new style, drops links the new style does not allow and smooths
  // both ends; 1.
  int SetStyle(int nStyle);
  // Relinks the end to another node or to none; an old node left without
  // links is unlinked and deleted.
  void SetStartPoint(LPoint* p);
  void SetEndPoint(LPoint* p);
  // The other end of p, or null when p is neither end.
  LPoint* GetOtherPoint(const LPoint* p) const;

  // Offsets: each is the vector from its end to the nearer inner control
  // point of the Bezier style; the arc style keeps its height in the start
  // offset's cx.
  LSize GetStartOffset() const { return m_szStartOffset; }
  LSize GetEndOffset() const { return m_szEndOffset; }
  // The start offset when p is the start point, else the end offset.
  LSize GetOffset(const LPoint* p) const;
  // Sets the offset, then lets the neighbour at that end adapt.
  void SetStartOffset(const LSize& s);
  void SetEndOffset(const LSize& s);
  // The offset at end p; 0 and no change when p is neither end.
  int SetOffset(const LPoint* p, const LSize& s);

  // Smooth links.
  LCurve* GetStartLine() const { return m_pStartLine; }
  LCurve* GetEndLine() const { return m_pEndLine; }
  // The neighbour at p when p is an end, else null.
  LCurve* GetLine(const LPoint* p) const;
  // Links c at that end (c not null) or breaks the link there (c null),
  // turning one handle by pi/13 so the joint shows as a corner. 0 and no
  // change when c is the current neighbour, does not meet at that end, or
  // neither curve is a Bezier.
  int SetStartLine(LCurve* c);
  int SetEndLine(LCurve* c);
  int SetLine(const LPoint* p, LCurve* c);
  // Replaces the neighbour pOld by pNew at every end where pOld is linked.
  int SetLine(const LCurve* pOld, LCurve* pNew);

  // A point that gives the curve's direction at that end.
  LPoint GetStartDirect() const;
  LPoint GetEndDirect() const;
  LPoint GetDirect(const LPoint* p) const;
  // Makes the tangent continuous with the neighbour at that end.
  int SmoothStart();
  int SmoothEnd();
  int Smooth(const LPoint* p);
  // Re-fits the chain of linked Bezier curves through this curve with one
  // interpolating spline. p1 and p2 (either may be null) are stop points;
  // at a chain end that is a stop point the end handle is kept.
  void AutoSmooth(LPoint* p1, LPoint* p2);

  // Saves the offsets relative to the chord, and restores them, scaled and
  // turned with the chord, after the end points moved; the handle at
  // pFixed is kept. One save serves any number of restores.
  void SaveShape();
  void RestoreShape(const LPoint* pFixed);

  // Marks / rebuilds every region the curve borders.
  void SetDirty(int bDirty);
  void Build();
  // Detaches the curve from its layer, neighbours, nodes and regions;
  // nodes left without links, and regions whose border it breaks, are
  // unlinked and deleted.
  void Unlink();

  // Geometry.
  // The point at parameter t in [0, 1] from the start.
  LPoint GetPt(double t) const;
  // The point at t counted from the end pFrom; a null pFrom becomes the
  // start point.
  LPoint GetPt(double t, LPoint*& pFrom) const;
  // The parameter of p; n non-zero measures a Bezier in three dimensions.
  double GetT(const LPoint& p, int n) const;
  double GetLength() const;
  // The bounding rectangle; (0, 0, 0, 0) while a node is missing.
  LRect GetBoundBox() const;
  // 1 when p lies within dTol of the curve (x-y projection for a Bezier).
  int IsOn(const LPoint& p, double dTol) const;
  // The node whose Bezier handle tip p hits (x and y only), testing only
  // the handle at pAt unless pAt is null; else null.
  LPoint* IsOnDirect(const LPoint& p, double dTol, const LPoint* pAt) const;
  // Reshapes the curve so that its point at t goes to pt.
  void MoveAt(double t, const LPoint& pt);
  // Cuts the curve at the node p lying on it; this curve keeps the part up
  // to p and the new curve, returned, runs from p to the old end.
  LCurve* Split(LPoint* p);
  // Absorbs the neighbour c that shares one end node; 0 when they share
  // none or join the same two nodes. c itself is left for the caller.
  int Coalition(LCurve* c);
  // Lets the handles follow a deformation given by c1, c2 and the new
  // positions at either end; always 1.
  int Morph(const LCurve* c1, const LCurve* c2, const LPoint* pStart, const LPoint* pEnd);

  // Drawing. On a device context every curve is an exclusive-or overlay,
  // so drawing twice erases it.
  void Draw(CDC* pDC);
  // This curve and every curve whose shape changes when one of its nodes
  // moves, each once.
  void DrawWithLink(CDC* pDC);
  // The chain of linked Bezier curves through this curve.
  void DrawWithSmooth(CDC* pDC, LPoint* p1, LPoint* p2);
  // The Bezier handle at pAt, or both handles when pAt is null.
  void DrawDirect(CDC* pDC, const LPoint* pAt) const;
  // One handle: a line from a to b and a 6 by 6 pixel square at b.
  static void DrawDirect(CDC* pDC, LPoint a, LPoint b);
  // Draws the curve traced from its end p; returns the other end.
  LPoint* DrawFrom(CDC* pDC, const LPoint* p);
  // Emits the curve as a line strip in the current OpenGL context.
  void DrawOpenGL() const;

  // Storage: the CURVE record. A curve of a layer stores its nodes and
  // neighbours as indices in the layer; loading links the nodes at once and
  // leaves the neighbour indices for the layer to resolve.
  int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  int LoadFromFile(void* hFile);

  DWORD m_dwType = 0;              // the host's type word
  int m_nStyle;                    // 0 straight, 1 arc, 2 Bezier
  LPoint* m_pStart = nullptr;      // the start node
  LPoint* m_pEnd = nullptr;        // the end node
  LSize m_szStartOffset;           // the start's offset: an arc's bulge, a Bezier's first handle
  LSize m_szEndOffset;             // the end's offset: a Bezier's second handle
  LCurve* m_pStartLine = nullptr;  // the neighbour linked smoothly at the start, or null
  LCurve* m_pEndLine = nullptr;    // the neighbour linked smoothly at the end, or null
  LLayer* m_pLayer;                // the layer that lists the curve, or null
  LDB<LRgn> m_aRgns;               // the regions whose border lists this curve; not owned
  // OpenGL appearance; an alpha of exactly 1.0 leaves the curve out.
  COLORREF m_crColor = 0;
  double m_dAlpha = 1.0;
  double m_dWidth = 1.0;
  WORD m_wStipple = 0xFFFF;
  int m_nStippleFactor = 1;
  // The shape saved by SaveShape.
  int m_bShapeSaved = 0;
  LSize m_szSavedStart;
  LSize m_szSavedEnd;    // from the start point to the second control point
  LSize m_szSavedChord;  // end point minus start point
  // Neighbour indices in the layer's curve list as read from a file.
  int m_nStartLineIndex = -1;
  int m_nEndLineIndex = -1;
};
