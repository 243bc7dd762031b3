// LPoint: a point in drawing units. As a value it is three coordinates with
// arithmetic and the point geometry below; as a node of a layer's drawing
// graph it also carries the node fields, which the value operations never
// copy, compare or change.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LSize.h>
#include <quorl/platform/LDB.h>
#include <quorl/platform/win32.h>

#include <cmath>
#include <type_traits>

class CDC;
class LCurve;
class LLayer;
class LSpline;

class QUORL_API LPoint {
 public:
  // The point (x_, y_, z_), of no layer.
  LPoint(double x_ = 0, double y_ = 0, double z_ = 0) : x(x_), y(y_), z(z_) {}
  // Integer and mixed literals, LPoint(0, 10, 0) or LPoint(1.5, 2), pick the
  // value constructor rather than the node constructor that takes a layer.
  template <
      class X, class Y = double, class Z = double,
      std::enable_if_t<
          std::is_arithmetic_v<X> && std::is_arithmetic_v<Y> && std::is_arithmetic_v<Z>, int> = 0>
  LPoint(X x_, Y y_ = 0, Z z_ = 0)
      : LPoint(static_cast<double>(x_), static_cast<double>(y_), static_cast<double>(z_)) {}
  // Copies the coordinates only: the copy is a plain value without node fields.
  LPoint(const LPoint& p) : x(p.x), y(p.y), z(p.z) {}
  LPoint(const tagPOINT& pt) : x(pt.x), y(pt.y), z(0) {}

  // Takes p's coordinates; the receiver's node fields stay as they are.
  LPoint& operator=(const LPoint& p) {
    x = p.x;
    y = p.y;
    z = p.z;
    return *this;
  }

  // Value operators (exact comparison of all three coordinates).
  int operator==(const LPoint& p) const { return x == p.x && y == p.y && z == p.z; }
  LPoint operator+(const LSize& s) const { return LPoint(x + s.cx, y + s.cy, z + s.cz); }
  LPoint operator+(const LPoint& p) const { return LPoint(x + p.x, y + p.y, z + p.z); }
  void operator+=(const LSize& s) {
    x += s.cx;
    y += s.cy;
    z += s.cz;
  }
  void operator-=(const LSize& s) {
    x -= s.cx;
    y -= s.cy;
    z -= s.cz;
  }
  LPoint operator-(const LSize& s) const { return LPoint(x - s.cx, y - s.cy, z - s.cz); }
  // The vector from p to this point.
  LSize operator-(const LPoint& p) const { return LSize(x - p.x, y - p.y, z - p.z); }
  LPoint operator-() const { return LPoint(-x, -y, -z); }
  // Device point: each coordinate plus 0.5, truncated toward zero. Values
  // beyond the 32-bit range saturate; NaN gives the most negative value.
  operator tagPOINT() const;

  // Angles, in radians from +x towards +y.
  // Direction of the vector from p to this point, XY projection, in (-pi, pi].
  double Angle(const LPoint& p) const;
  // Signed angle at the vertex p1 from (this - p1) to (p2 - p1).
  double AngleXY(const LPoint& p1, const LPoint& p2) const;
  double AngleXZ(const LPoint& p1, const LPoint& p2) const;
  double AngleYZ(const LPoint& p1, const LPoint& p2) const;
  // 3-D angle at the vertex p1, signed by Direction(p1, p2).
  double Angle(const LPoint& p1, const LPoint& p2) const;

  // Distances and orientation.
  double Distance(const LPoint& p) const {
    const double dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // The distance to p in the x-y plane.
  double DistanceXY(const LPoint& p) const {
    return std::hypot(std::fabs(x - p.x), std::fabs(y - p.y));
  }
  // The distance to p in the x-z plane.
  double DistanceXZ(const LPoint& p) const {
    return std::hypot(std::fabs(x - p.x), std::fabs(z - p.z));
  }
  // The distance to p in the y-z plane.
  double DistanceYZ(const LPoint& p) const {
    return std::hypot(std::fabs(y - p.y), std::fabs(z - p.z));
  }
  // Signed distance to the infinite line p1p2 (XY), positive to the right
  // of p1->p2; exact for axis-parallel lines.
  double Distance(const LPoint& p1, const LPoint& p2) const;
  // Shortest distance to the open polyline pts[0..n-1]; 2147483647.0 when n <= 0.
  double Distance(const LPoint* pts, int n) const;
  // +1.0 counter-clockwise of p1->p2, -1.0 clockwise, 0.0 on the line.
  double Direction(const LPoint& p1, const LPoint& p2) const;
  // 1 when the point lies between the perpendiculars through p1 and p2.
  int IsInLine(const LPoint& p1, const LPoint& p2) const;
  // 0 outside, 1 inside, 2 on the boundary of the closed polygon pts[0..n-1].
  int IsInPolygon(const LPoint* pts, int n) const;

  // Moves and constructions.
  LPoint Displacement(double angle, double dist) const;
  LPoint Displacement(const LPoint& p, double along, double across) const;
  // Moved by along in the direction p1->p2 and by across to its right.
  LPoint Displacement(const LPoint& p1, const LPoint& p2, double along, double across) const;
  LPoint Offset(const LSize& s) const { return *this + s; }
  // Moves the point, then re-smooths the straight curves linked to it.
  void OffsetBy(const LSize& s);
  LPoint Rotation(const LPoint& c, double a) const;
  void RotationBy(const LPoint& c, double a);
  void Tr(const LPoint& v) {
    x += v.x;
    y += v.y;
    z += v.z;
  }
  void Rx(double a);
  void Ry(double a);
  void Rz(double a);
  void Rx(const LPoint& c, double a);
  void Ry(const LPoint& c, double a);
  void Rz(const LPoint& c, double a);
  // Rotation by a about the axis with direction v (right-hand rule); 0 and
  // no change when v is null.
  int Ro(const LPoint& v, double a);
  int Ro(const LPoint& c, const LPoint& v, double a);
  // n = a x b, unnormalised; the receiver is not used.
  void CalcNormalVector(const LPoint& a, const LPoint& b, LPoint& n) const;
  LPoint Scale(const LPoint& c, double sx, double sy, double sz) const;
  void ScaleBy(const LPoint& c, double sx, double sy, double sz);
  LPoint Mirror(const LPoint& c) const;
  LPoint Mirror(const LPoint& p1, const LPoint& p2) const;
  LPoint MapToLine(const LPoint& p1, const LPoint& p2) const;
  // Divides p1p2 in the ratio s and moves t segment lengths to the right;
  // sets the receiver and returns a copy.
  LPoint FromScale(const LPoint& p1, const LPoint& p2, double s, double t);
  // The same with an absolute offset h; the receiver's z is kept.
  LPoint FromScaleH(const LPoint& p1, const LPoint& p2, double s, double h);
  // The ratio s at which the point lies between the sides q0->q1 and q2->q3.
  double CalScale4P(const LPoint* q) const;
  // Places x and y at the ratio coordinates (s, t) of the quadrilateral q0..q3.
  void FromScale4P(const LPoint* q, double s, double t);
  LPoint AngleDeuce(const LPoint& p1, const LPoint& p2, double d) const;

  // The node role: a point built with a layer is a node of the drawing
  // graph. The layer owns its nodes; a node does not own its curves, and
  // its destructor does not unlink it (single removals go through Unlink
  // or LLayer::Release). Nodes are heap objects: a curve deletes a node
  // when it drops the node's last link.
  // A node at (x, y, z), appended to pLayer's points when pLayer is set.
  explicit LPoint(LLayer* pLayer, double x_ = 0, double y_ = 0, double z_ = 0);
  LPoint(LLayer* pLayer, const LPoint& pt);
  // The number of curves linked here.
  int RefCount() const { return m_aLines.GetSize(); }
  // Takes the node out of its layer and deletes every curve at it; where
  // two curves are joined here, the first is merged into its neighbour so
  // the chain survives as one curve. The point itself is not deleted.
  void Unlink();
  // SetDirty / Build on every linked curve, in link order.
  void SetDirty(int bDirty);
  void Build();
  // Re-fits the Bezier chains through this node; a Bezier curve that ends
  // here without a joined neighbour first loses its handle here.
  void AutoSmooth(LPoint* p1, LPoint* p2);
  // The node mark: a circle of 6 device pixels at any zoom.
  void Draw(CDC* pDC) const;
  // The handles of every linked Bezier curve at this node.
  void DrawDirect(CDC* pDC) const;
  // Every curve whose shape changes when this node moves.
  void DrawLink(CDC* pDC) const;
  // The smooth Bezier chains through this node.
  void DrawSmooth(CDC* pDC, LPoint* p1, LPoint* p2) const;
  // An elevation of the node and its star of curves, heights upward from
  // the line y = ptRef.y; inverting, so drawing it twice erases it.
  void DrawHeight(CDC* pDC, const LPoint& ptRef) const;
  // The first linked curve whose handle at this node lies within dTol of pt.
  LCurve* IsOnDirect(const LPoint& pt, double dTol) const;

  // Storage: the POINT record (coordinates and m_dExtra).
  int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  int LoadFromFile(void* hFile);

  // Node fields (the drawing graph). A plain value has none of them set.
  DWORD m_dwType = 0;  // the host's type word
  double x;
  double y;
  double z;                      // the height above the drawing plane
  double m_dExtra = 0;           // a value the host stores with the point
  LLayer* m_pLayer = nullptr;    // the layer listing the point; not owned
  LSpline* m_pSpline = nullptr;  // the spline the point is attached to
  LDB<LCurve> m_aLines;          // the curves ending here, in link order; not owned
};

// The point's coordinates times k / divided by k.
QUORL_API LPoint operator*(double k, const LPoint& p);
QUORL_API LPoint operator/(const LPoint& p, double k);
