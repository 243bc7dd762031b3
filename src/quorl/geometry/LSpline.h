// LSpline: the interpolating spline through an ordered list of node points,
// one cubic Bezier span per pair of consecutive control points, joined with
// equal second differences; optional end offsets fix the end tangents.
//
// Ownership: the spline owns its arrays and its spans only. Control points,
// attached points and regions are non-owning links; the spline never deletes
// them and never touches them from its destructor (a layer may delete its
// points first).
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRCoord.h>
#include <quorl/geometry/LSize.h>
#include <quorl/platform/CArray.h>
#include <quorl/platform/CPtrArray.h>

#include <vector>

class CDC;
class LLayer;
class LRgn;

class QUORL_API LSpline {
 public:
  // An empty spline of no layer, or of pLayer.
  LSpline();
  explicit LSpline(LLayer* pLayer);
  virtual ~LSpline();
  // A copy of the span array would lose the spans' derived data; copy with
  // operator= and Build instead.
  LSpline(const LSpline&) = delete;

  // Copies s's control-point pointers and both offsets; attached points,
  // regions, spans and layer stay as they are, and nothing is rebuilt.
  LSpline& operator=(const LSpline& s);

  // Storage: the SPLINE record and its control points. Loading appends new
  // control points that belong to no layer (and not to the spline either:
  // whoever loads them deletes them), then builds.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);

  // --- membership -------------------------------------------------------
  // 0 when p is null or already a control point; else appends p, Builds
  // and returns 1.
  int AddCtlPoint(LPoint* p);
  // Attaches p at its present position relative to the spline (recorded
  // for AdjAttachPts) and names this spline in p's m_pSpline. Attaching an
  // attached point again records its new position. 0 for a null point or a
  // control point of this spline, else 1.
  int AddAttachPoint(LPoint* p);
  int IsCtlPoint(LPoint* p) const;
  // 1 when p is listed and its m_pSpline names this spline.
  int IsAttPoint(LPoint* p) const;
  // 0 control point, 1 attached point, 2 neither.
  unsigned PtTypeOnLine(LPoint* p) const;
  int GetCtlPtIndex(LPoint* p) const;
  int GetAttachPtIndex(LPoint* p) const;
  LPoint* GetFirstCtlPt() const;
  LPoint* GetLastCtlPt() const;
  int GetLastCtlPtIndex() const;
  int RefCountByCtlPt() const;
  int RefCountByAttachPt() const;
  int RefCountByRgn() const;
  // Removes every occurrence of p (no Build); 1 when one was removed.
  int UnAssocWithCtlPt(LPoint* p);
  // Removes p from the attached points and clears its m_pSpline when that
  // names this spline; 0 when p is not attached.
  int UnAssocWithAttachPt(LPoint* p);
  int UnAssocWithRgn(LRgn* r);

  // --- shape ------------------------------------------------------------
  // Solves the spans' inner control points. 0 with fewer than 2 control
  // points (spans unchanged). 0 also when the system is singular: the spans
  // are then straight chords between the control points (end offsets kept),
  // so the spline stays defined.
  int BuildBezierCtrlP();
  // BuildBezierCtrlP, then with at least 2 control points builds every
  // span and rebuilds every region of m_aRgns. Returns BuildBezierCtrlP's
  // result.
  int Build();
  // Second derivatives of the chord-length cubic spline through the control
  // points, x into mx and y into my (one per control point). 0, writing
  // nothing, with fewer than 2 control points, two consecutive control
  // points at the same place or a zero pivot; else 1.
  int BuildM(double* mx, double* my);
  // Solves the tridiagonal system given in band form (3n - 2 values: diag,
  // super; then sub, diag, super per inner row; then sub, diag). 1, or 0 on
  // a zero pivot or n < 1, with x unchanged.
  int M_3diagonal(const double* band, double* x, const double* rhs, int n);
  // Moves every attached point that names this spline back to its recorded
  // position relative to the spline (its own z kept); a point attached by
  // other means is recorded where it stands. Call after reshaping.
  void AdjAttachPts();

  // --- queries ----------------------------------------------------------
  void Draw(CDC* pDC);
  // Index of the first span within tol of p, or -1.
  int IsOn(const LPoint& p, double tol, int b3D);
  // The nearest sampled point of the span holding p; for a point off the
  // spline the nearest sampled point of all spans; p itself without spans.
  LPoint GetPt(const LPoint& p);
  // Length along the spline from a to b; 0 when a == b; -1 when either lies
  // off the spline.
  double GetLength(const LPoint& a, const LPoint& b);
  double GetLength(const LPoint& b);
  double GetLength();
  // out = the point at length len from the start; unchanged without spans.
  int GetLengthPt(LPoint& out, double len);
  // Moves p onto the spline (coordinates only). 0 and p unchanged with
  // fewer than 2 control points.
  int KeepPtOnLine(LPoint& p);
  // Moves p onto span i by its distances to the span's ends. 0 and p
  // unchanged when i is not a span index.
  int KeepPtOnLine(LPoint& p, int i);
  // Cuts the spline at p into first and second, copying the spans so both
  // keep the shape exactly. The cut point objects must already be present:
  // first's entry k + 1 and second's entry 0, k the span holding p
  // (IsOn(p, 3.0, 1)); both receive the cut position on the spline. 0 and
  // nothing changed when p is off the spline, a cut point object is
  // missing, or first, second and this spline are not three objects.
  int Split(LSpline& first, LSpline& second, const LPoint& p);
  // 1 and *pp = a point linking the two splines other than *pp (code 1: a
  // control point here attached to other; 0x10000: one of other's attached
  // here; 0: shared control point), else 0.
  int FindCrossPt(LSpline* other, LPoint** pp, unsigned* code);

  // --- relative coordinates ---------------------------------------------
  // pOk may be null; on failure *pOk = 0, else it is not written.
  // Fails with fewer than 2 control points or a spline without length:
  // the result is then (0, 0).
  LRCoord GetRCoord(const LPoint& p, int* pOk);
  // 1 and one LRCoord per control point of other, in order (out emptied
  // first); 0 and out untouched with fewer than 2 control points, a spline
  // without length, or no other spline.
  int GetRCoordEx(CArray<LRCoord, LRCoord&>* out, LSpline* other);
  // The point rc describes, z = 0. Fewer than 2 control points or no
  // length: *pOk = 0 and (0, 0, 0). No direction at rc (the spline's
  // positions there coincide): *pOk = 0 and the spline's point at rc.
  LPoint GetPtFromRCoord(const LRCoord& rc, int* pOk);

  CTypedPtrArray<CPtrArray, LPoint*> m_aCtlPts;     // the node points it runs through; not owned
  CTypedPtrArray<CPtrArray, LPoint*> m_aAttachPts;  // the points placed relative to it; not owned
  CTypedPtrArray<CPtrArray, LRgn*> m_aRgns;         // the regions rebuilt with it; not owned
  CArray<LBezier, LBezier&> m_aBeziers;             // one Bezier span per pair of control points
  LSize m_szStart;                                  // the tangent offset at the first control point
  LSize m_szEnd;                                    // the tangent offset at the last control point
  LLayer* m_pLayer;                                 // the spline's layer, or null

 private:
  // An attached point's position relative to the spline when it was
  // attached, kept at full precision so that it does not drift.
  struct AttachAnchor {
    LPoint* pPoint;
    LRCoord rc;
  };

  // The length that relative coordinates measure against, or 0 when there
  // is none: fewer than 2 control points, or spans without length.
  double RelativeLength();
  AttachAnchor* FindAnchor(const LPoint* p);
  void RecordAnchor(LPoint* p);
  void SetChordSpans();
  LRCoord PreciseRCoord(const LPoint& p);

  std::vector<AttachAnchor> m_aAnchors;
};
