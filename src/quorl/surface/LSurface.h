// LSurface: the relief of a region's fabric. A grid of knots (points with a
// height z) in R rows and C columns, neighbouring knots joined by row curves
// and column curves; every cell of the grid is drawn as a bicubic Bezier
// patch (LBezierSurface) shaded in OpenGL. Regions share a surface by
// reference; every live surface is registered in LLayer::DBSurface.
//
// Ownership: the surface owns its knots, its curves and its patches. The
// knots and curves belong to no layer; every curve's end points and smooth
// neighbours are the surface's own knots and curves. The regions in m_aRgns
// are not owned: the destructor only clears their surface pointer.
//
// Grid layout: Knot(r, c) is element c of m_aKnots[r]. Row curve (r, c)
// (element c of m_aRowLines[r]) runs from Knot(r, c) to Knot(r, c + 1);
// column curve (c, r) (element r of m_aColLines[c]) runs from Knot(r, c)
// to Knot(r + 1, c). The cell side with the lower row index is its bottom,
// the one with the lower column index its left.
//
// Height profiles: while a profile (z-line) of one row or column is open,
// the hit tests find the profile's points and curves instead of the grid's
// and Draw shows only the profile. There is one profile for the process;
// it remembers the surface it was opened on, and only that surface takes
// it back in FlushZLine.
//
// Indices and knot or curve pointers that come from the host are checked:
// a position outside the grid or a foreign pointer is refused and nothing
// changes.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/model/LRecordable.h>
#include <quorl/platform/LDB.h>
#include <quorl/platform/mfc_types.h>

class CDC;
class LBezierSurface;
class LCurve;
class LObjRecord;
class LRgn;

class QUORL_API LSurface : public LRecordable {
 public:
  // Undo record kind written by BackUp.
  static constexpr DWORD kRecordKind = 49;

  // An empty grid, registered in LLayer::DBSurface; attached to pRgn
  // (pRgn->SetSurface(this)) when it is given.
  explicit LSurface(LRgn* pRgn = nullptr);
  // A deep copy of s's grid (new knots and curves), linked and built,
  // registered, used by no region.
  LSurface(const LSurface& s);
  // Replaces the grid by a deep copy of s's; regions and registration stay.
  LSurface& operator=(const LSurface& s);
  // Unregisters the surface and clears the surface pointer of every region
  // that uses it.
  ~LSurface() override;

  // Deletes every knot and curve; patches, widths, heights and regions stay.
  void Clear();

  // Both expect an empty grid (a new surface or one after Clear).
  // A 2 x 2 grid: a = Knot(0, 0), b = Knot(0, 1), c = Knot(1, 0),
  // d = Knot(1, 1), joined by smooth Bezier curves.
  void Create(const LPoint& a, const LPoint& b, const LPoint& c, const LPoint& d);
  // A 2 x (N + 1) strip of width h along an open chain of N curves joined
  // end to end: row 0 copies the chain's points and handles, row 1 lies h
  // to the right of it. The chain is only read.
  void Create(const LDB<LCurve>& chain, double h);
  // Moves row 0 onto a changed chain; every column follows its first knot
  // rigidly and turns with the chain's change of direction there.
  void ChangeTo(const LDB<LCurve>& chain);

  // Sets every curve's end points and smooth neighbours from its place in
  // the grid.
  void Link();
  // Rebuilds the column widths, row heights and patches; does nothing on a
  // grid smaller than 2 x 2.
  void Build();
  int IsDirty() const { return m_bDirty; }
  void SetDirty(int bDirty) { m_bDirty = bDirty; }

  // The knot at (nRow, nCol), or null outside the grid.
  LPoint* Knot(int nRow, int nCol) const;
  int RowsCnt() const { return m_aKnots.GetSize(); }
  int ColsCnt() const { return RowsCnt() > 0 ? m_aKnots.GetAt(0)->GetSize() : 0; }
  // The mean of the (up to four) middle knots.
  LPoint GetCenter() const;
  // The box of the knots (not of the curves' bulges); (0, 0, 0, 0) when
  // the grid is empty.
  LRect GetBoundBox() const;

  // Hit tests in drawing units (x-y distance; a distance of dTol hits).
  // While a profile is open, IsOnKnot and IsOnLine find the profile's
  // points and curves only. When the first region using the surface is a
  // surface region, row 0 is left out of IsOnKnot and IsOnLine (it is the
  // region's border); the corners and edges are still found.
  LPoint* IsOnKnot(const LPoint& pt, double dTol) const;
  LCurve* IsOnLine(const LPoint& pt, double dTol) const;
  LPoint* IsOnCorner(const LPoint& pt, double dTol) const;
  LCurve* IsOnEdge(const LPoint& pt, double dTol) const;
  // Whether pt (truncated to whole units) lies inside the outline.
  int IsIn(const LPoint& pt) const;
  int IsValidPtr(const LPoint* p) const;
  int IsValidPtr(const LCurve* p) const;

  // Moving knots. ptNew is the new position; with bFollow the other knots
  // of the knot's row and column follow, turned and scaled about the
  // line's fixed far end, and the handles keep their proportions.
  void OffsetKnot(LPoint* pKnot, LPoint ptNew, int bFollow);
  void OffsetInsideKnot(int nRow, int nCol, LPoint ptNew, int bFollow);
  // Edges 0 to 3: row 0, column C-1, row R-1, column 0. nIndex counts
  // along the edge (the column on edges 0 and 2, the row on 1 and 3).
  void OffsetEdgeKnot(int nEdge, int nIndex, LPoint ptNew, int bFollow);
  // Corners 0 to 3: Knot(0, 0), Knot(0, C-1), Knot(R-1, C-1), Knot(R-1, 0).
  void OffsetCorner(int nCorner, LPoint ptNew, int bFollow);
  // Move one edge knot; the knots between it and the opposite edge follow.
  void OffsetFirstRowKnot(int nCol, LPoint ptNew);
  void OffsetLastRowKnot(int nCol, LPoint ptNew);
  void OffsetFirstColKnot(int nRow, LPoint ptNew);
  void OffsetLastColKnot(int nRow, LPoint ptNew);
  // Sets pCurve's handle at its end pEnd so that its tip lies at ptHandle;
  // with bFollow the parallel curves between it and the grid's edges morph
  // along. Nothing happens for a curve that is not the surface's.
  void SetOffset(LCurve* pCurve, LPoint* pEnd, LPoint ptHandle, int bFollow);

  // Rows and columns. InsertRow(r, t) puts a new row between rows r-1 and
  // r at parameter t of the column curves between them (1 <= r <= R-1);
  // InsertCol likewise. Removing the last removable row or column (a grid
  // of two) deletes the surface: the caller must not use it afterwards.
  // Removal merges the curves across the line; the patches are then out
  // of date (IsDirty). Row 0 of a surface region's surface follows the
  // region's border chain: a column goes only when the border has fewer
  // curves than row 0 (the region has just given up a border curve).
  void InsertRow(int nRow, double dT);
  void InsertCol(int nCol, double dT);
  void RemoveRow(int nRow);
  void RemoveCol(int nCol);
  // Adds the row or column through pt on pCurve; 0 for a foreign curve.
  int Split(LCurve* pCurve, LPoint& pt);
  // Removes the row and column through an inner knot, the line across the
  // edge through an edge knot; 0 for a corner or a foreign knot.
  int Remove(LPoint* pKnot);
  // Removes the row or column of the curve; 0 when that would go below two
  // or is refused.
  int Remove(LCurve* pCurve);

  // Shapes: the curves' handles relative to their chords, saved before and
  // restored after knots move.
  void SaveRowShape(int nRow);
  void SaveColShape(int nCol);
  void SaveRowShape();
  void SaveColShape();
  void SaveShape();
  void RestoreRowShape(int nRow);
  void RestoreColShape(int nCol);
  void RestoreRowShape();
  void RestoreColShape();
  void RestoreShape();

  // Whole-surface transforms of knots and handles; none rebuilds.
  void Offset(double dx, double dy, double dz);
  void Scale(const LPoint& ptCenter, double sx, double sy, double sz);
  void Rotation(const LPoint& ptCenter, double dAngle);
  // Mirror in the vertical line through ptCenter.
  void Mirror(const LPoint& ptCenter);

  // Undo: the knots' positions and every curve's style and handles.
  int BackUp(LObjRecord* pRecord) override;
  int Restore(LObjRecord* pRecord) override;
  void OnReleaseRecord(LObjRecord* pRecord) override;

  // Storage: the GRAD record, the knots and the curves of the grid.
  // Loading replaces the grid, then links and builds it.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);

  // Drawing on a device context: the grid (or the open profile), the
  // outline as a dotted inverting selection mark, the outline as one
  // figure of Beziers in the current pen (also into an open path), and the
  // curves parallel to pCurve.
  void Draw(CDC* pDC);
  void DrawSelState(CDC* pDC);
  void DrawBorder(CDC* pDC) const;
  void DrawLinesWithSmooth(CDC* pDC, LCurve* pCurve);
  // Emits the patches into the current OpenGL context, textured so that
  // texture coordinate (0, 0) lies at ptOrg and one tile spans dTileW by
  // dTileH drawing units (0: one tile over the whole surface), turned by
  // dAngle. Each patch column and row gets a share of the texture in
  // proportion to its longest curve. Rebuilds first when dirty. pRect is
  // accepted and not used.
  void DrawOpenGL(CPoint ptOrg, double dTileW, double dTileH, double dAngle, CRect* pRect);

  // Height profiles: open the profile of the row or column through pKnot
  // (nothing happens for a foreign knot), write it back and close it, and
  // ask whether one is open.
  void CreateRowZLine(LPoint* pKnot);
  void CreateColZLine(LPoint* pKnot);
  // Writes the profile into this surface's knots and handles and closes
  // it. A profile opened on another surface is closed without being
  // written anywhere.
  void FlushZLine();
  static int IsZLine();

  int m_dwType = 1;                // the host's type word
  int m_nAttr1 = 0;                // host values carried by the surface's record
  int m_nAttr2 = 0;                // the second host value of the record
  LDB<LDB<LPoint>> m_aKnots;       // R rows of C knots; both levels owning
  LDB<LDB<LCurve>> m_aRowLines;    // R lists of C-1 row curves; both levels owning
  LDB<LDB<LCurve>> m_aColLines;    // C lists of R-1 column curves; both levels owning
  LDB<LRgn> m_aRgns;               // the regions using the surface, in attach order; not owned
  double* m_pColWidth = nullptr;   // [C-1]: the longest row curve of each patch column
  double* m_pRowHeight = nullptr;  // the longest column curve of each patch row
  LBezierSurface* m_pPatches = nullptr;  // the (R-1)(C-1) patches: patch (j, k) at j(C-1) + k
  int m_bDirty = 0;                      // see IsDirty

  // The open profile, one for the process: the row and column it shows
  // (-1: none; -2 marks the side view, see CreateRowZLine), its points and
  // curves (owning) and the reference levels of its two views.
  static int m_nZRow;
  static int m_nZCol;
  static LDB<LPoint> m_aZKnots;
  static LDB<LCurve> m_aZLines;
  static double m_dXZBase;
  static double m_dYZBase;

 protected:
  // Build the profile of a chain of curves seen along y (XZ) or along x
  // (YZ); pKnot keeps its place in the view.
  void CreateXZLine(LDB<LCurve>& curves, LPoint* pKnot);
  void CreateYZLine(LDB<LCurve>& curves, LPoint* pKnot);

 private:
  // RemoveCol with its outcome: 1 when the column went (or the surface
  // with it), 0 when refused.
  int RemoveColumn(int nCol);

  // The surface the open profile was opened on; null when none is open.
  static const LSurface* s_pZSurface;
};
