// LBezier: a cubic Bezier segment (four control points) with derived data
// (the polynomials of x and y, and a length table of six entries); its
// evaluation, lengths, splitting and hit test, and its root finders,
// intersections and offsets.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LBox.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/platform/CArray.h>

class CDC;
class LArc;

// The parameter t runs from 0 (P0) to 1 (P3). The derived data
// (m_dLength, m_aSegLen, m_dCoefX, m_dCoefY) is set by Build alone; the
// constructors, Split, Revers and MoveAt change control points only, so the
// caller builds before measuring or intersecting. Nothing here throws.
class QUORL_API LBezier {
 public:
  // The most parameters or points an intersection with another segment
  // reports (the capacity the caller's array needs).
  static constexpr int kMaxCrossings = 20;

  LBezier() = default;
  // Copies the four control points, not the derived data.
  LBezier(const LBezier& b);
  LBezier(const LPoint& p0, const LPoint& p1, const LPoint& p2, const LPoint& p3);
  virtual ~LBezier();
  // Copies the four control points, then builds.
  LBezier& operator=(const LBezier& b);

  // The polynomials, then the length table.
  void Build();
  // The length table: entry i is the speed at i/6 times 1/6.
  void GetSegLen();

  // The curve point at parameter t.
  LPoint GetPt(double t) const;
  // The curve point nearest to p among the samples of GetT(p, 1).
  LPoint GetPt(const LPoint& p) const;
  // The parameter of the sample nearest to p: t = 0, then 0.01, 0.02, ...
  // up to about 0.99 (accumulated by repeated addition); the smaller
  // parameter wins a tie. b3D != 0 measures in space, 0 in the XY plane.
  double GetT(const LPoint& p, int b3D) const;
  // Length between two parameters by the midpoint rule on six pieces.
  double GetLength(double t0, double t1) const;
  // out = the point len further along than the parameter t0, by the length
  // table, interpolated linearly within each sixth; P3 beyond the end. 1.
  int GetLengthPt(double t0, LPoint& out, double len) const;
  // The same from the sampled parameter of p.
  int GetLengthPt(const LPoint& p, LPoint& out, double len) const;

  // De Casteljau at t; the halves' derived data is not built.
  void Split(LBezier& first, LBezier& second, double t) const;
  void Split(LBezier& first, LBezier& second, const LPoint& p) const;
  void Revers();
  // Moves P1 and/or P2 so that the point at t (0 < t < 1) goes to q: the
  // inner handle nearer to t alone outside the middle third, both inside it.
  void MoveAt(double t, const LPoint& q);
  // The box of the four control points.
  LBox GetRoundBox() const;
  // 1 when p lies within tol (at least 1) of the curve; b3D == 0 takes the
  // curve in the plane z = 0. Builds the receiver. A segment or point that
  // is not finite is never hit.
  int IsOn(const LPoint& p, double tol, int b3D);
  // Draws the segment with the current pen (PolyBezier on the four control
  // points in device units).
  void Draw(CDC* pDC) const;

  // Root finding. Polynomials are coefficient arrays in ascending order,
  // c[0] + c[1] x + ... + c[n] x^n with n <= 6.
  static double fadhrtf(double x, const double* c, int n);
  // Real roots of the polynomial c in [a, b] by scanning with step h and
  // bisecting to eps (both the tolerance on |f| and on the bracket). m[0]
  // is the most roots wanted, m[1] receives the number found; x holds
  // m[0] roots. A scan that can make no progress (h not positive, a bracket
  // that no longer halves) ends there.
  static void fadhrt(double a, double b, double h, double eps, double* x, double* m,
                     const double* c, int n);
  // The same search for the parameters z at which GetLength(a, z) = len.
  void fadhrt2(double a, double b, double h, double eps, double* x, double* m, double len) const;
  // sqrt of the quartic c at x.
  static double batsf(double x, const double* c);
  // Integral of batsf from a to b by the trapezoid rule, halving the step
  // until two estimates differ by less than eps (at most 2^20 pieces).
  static double bats(double a, double b, double eps, const double* c);
  // Parameters strictly inside (0, 1) where the cubic a t^3 + b t^2 + c t + d
  // is stationary, ascending; 0, 1 or 2 of them.
  static int GetZhuPtxy(double* out, double a, double b, double c, double d);
  // The stationary parameters of x(t) and of y(t) together, ascending (0..4).
  int GetZhuPt(double* out) const;

  // Intersections; the parameters are the receiver's, and both segments
  // must be built.
  // With the infinite line AB: at most 3 parameters in [0, 1].
  int Intersect(const LPoint& a, const LPoint& b, double* ts) const;
  int Intersect(const LPoint& a, const LPoint& b, LPoint* pts) const;
  // With the arc's full circle: at most 6 parameters, which may lie slightly beyond 1.
  int Intersect(const LArc& arc, double* ts) const;
  // With another segment: the leaves of a subdivision of the receiver, a
  // run of them near each crossing; at most nMax are recorded, and the
  // subdivision stops when they are full.
  int Intersect(const LBezier& other, double* ts, int nMax = kMaxCrossings) const;
  // The same as points, each run of points closer than 0.5 to the last one
  // kept merged into it; at most kMaxCrossings points.
  int Intersect(const LBezier& other, LPoint* pts) const;
  // One step of that subdivision on the monotonic piece [ta, tb]: appends
  // leaves to ts (while count < nMax); 1 when the piece itself is a leaf.
  int Box(double ta, double tb, double* ts, int& count, const LBezier& other,
          int nMax = kMaxCrossings) const;
  // 1 when one of the n curve points at ts lies along the axis-parallel
  // segment AB, or when AB is shorter than one unit in both directions.
  int IsPtOnLine(const LPoint& a, const LPoint& b, const double* ts, int n) const;

  // Offsets. out = a segment d to the left of the receiver (for d > 0),
  // through the offset ends and the offset middle, its end handles
  // parallel to the receiver's. When the end tangents are parallel the
  // handles cannot be solved for ("fail" is shown) and out takes the
  // receiver's handles at the offset ends. out is not built.
  void FangHong(LBezier& out, double d) const;
  // The offsets of the two halves at t = 0.5.
  void FangHong(LBezier& out1, LBezier& out2, double d) const;

  LPoint m_ptCtrl[4];                 // start, two handles, end
  double m_dLength = 0;               // the curve's length, from the length table
  CArray<double, double> m_aSegLen;   // the six-entry length table (see GetSegLen)
  double m_dCoefX[4] = {0, 0, 0, 0};  // x(t) = a t^3 + b t^2 + c t + d, as a, b, c, d
  double m_dCoefY[4] = {0, 0, 0, 0};  // y(t) likewise
};
