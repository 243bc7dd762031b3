// The class library's integer value classes: CPoint, CSize and CRect over
// the Win32 structures, with the members the drawing model uses.
#pragma once

#include <quorl/platform/win32.h>

// Gives the Win32 size, point and rectangle structures value arithmetic and comparison. The
// classes add no data of their own and convert implicitly from the plain structures, so the two
// mix freely in calls. Rectangles count their right and bottom edges as outside, which the width,
// hit test, intersection and union all build on. Edges are stored as given: code that may hold
// swapped edges has to call NormalizeRect before it relies on them.
class CSize : public tagSIZE {
 public:
  CSize() : tagSIZE{0, 0} {}
  CSize(int cx_, int cy_) : tagSIZE{cx_, cy_} {}
  CSize(const tagSIZE& s) : tagSIZE(s) {}
  bool operator==(const tagSIZE& s) const { return cx == s.cx && cy == s.cy; }
  bool operator!=(const tagSIZE& s) const { return !(*this == s); }
};

class CPoint : public tagPOINT {
 public:
  CPoint() : tagPOINT{0, 0} {}
  CPoint(int x_, int y_) : tagPOINT{x_, y_} {}
  CPoint(const tagPOINT& p) : tagPOINT(p) {}
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void operator+=(const tagSIZE& s) {
    x += s.cx;
    y += s.cy;
  }
  void operator-=(const tagSIZE& s) {
    x -= s.cx;
    y -= s.cy;
  }
  void operator+=(const tagPOINT& p) {
    x += p.x;
    y += p.y;
  }
  void operator-=(const tagPOINT& p) {
    x -= p.x;
    y -= p.y;
  }
  CPoint operator+(const tagSIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator+(const tagPOINT& p) const { return CPoint(x + p.x, y + p.y); }
  CPoint operator-(const tagSIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
  // The difference of two points is a distance, hence a CSize, while a point less a size stays a
  // point: (7, 9) - (2, 3) gives the size (5, 6).
  CSize operator-(const tagPOINT& p) const { return CSize(x - p.x, y - p.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
  bool operator==(const tagPOINT& p) const { return x == p.x && y == p.y; }
  bool operator!=(const tagPOINT& p) const { return !(*this == p); }
};

class CRect : public tagRECT {
 public:
  CRect() : tagRECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
  CRect(const tagRECT& r) : tagRECT(r) {}
  // The size is added to the corner: (2, 3) with size 4 x 5 gives right 6 and bottom 8.
  CRect(const tagPOINT& topLeft, const tagSIZE& size)
      : tagRECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(const tagPOINT& topLeft, const tagPOINT& bottomRight)
      : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when the edges are swapped; there is no + 1, since the right edge is outside.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // The division truncates toward zero: edges 0 and 5 give 2, and edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Empty: no area (width or height not positive). Null: all four zero.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Stricter than empty: (5, 5, 5, 5) is empty but not null.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Win32 rule: the left and top edges are inside, the right and bottom are not.
  bool PtInRect(const tagPOINT& p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  // Moves each edge outward, so the width grows by twice dx: (10, 10, 20, 20) inflated by 3, 2
  // becomes (7, 8, 23, 22), 16 wide.
  void InflateRect(int dx, int dy) {
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
  }
  // Deflating by more than half the width swaps the edges: left 10 and right 20 deflated by 6 give
  // 16 and 14, which IsRectEmpty reports as empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(const tagPOINT& p) { OffsetRect(p.x, p.y); }
  void NormalizeRect() {
    if (left > right) {
      LONG t = left;
      left = right;
      right = t;
    }
    if (top > bottom) {
      LONG t = top;
      top = bottom;
      bottom = t;
    }
  }
  // Both return false, and leave an empty rectangle, when nothing remains.
  bool IntersectRect(const tagRECT& a, const tagRECT& b);
  bool UnionRect(const tagRECT& a, const tagRECT& b);
  // Compares edges, not areas, so two empty rectangles at different places are unequal.
  bool operator==(const tagRECT& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(const tagRECT& r) const { return !(*this == r); }
  // Lets a CRect stand where a Win32 call takes a rectangle pointer; the pointer is to this
  // object, so writes through it change it.
  operator tagRECT*() { return this; }
  operator const tagRECT*() const { return this; }
};

// Takes the larger of the left and top edges and the smaller of the right and bottom ones. (0, 0,
// 10, 10) and (5, 5, 15, 15) give (5, 5, 10, 10); rectangles that only share an edge give nothing.
// The result is built aside, so a or b may be this rectangle.
inline bool CRect::IntersectRect(const tagRECT& a, const tagRECT& b) {
  CRect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
          a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
  if (r.IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  *this = r;
  return true;
}

inline bool CRect::UnionRect(const tagRECT& a, const tagRECT& b) {
  // Copies, so that assigning to this rectangle cannot disturb an argument that refers to it.
  const CRect ra(a), rb(b);
  // An empty rectangle adds nothing; without this test its position would still stretch the union.
  if (ra.IsRectEmpty()) {
    *this = rb;
    return !rb.IsRectEmpty();
  }
  if (rb.IsRectEmpty()) {
    *this = ra;
    return true;
  }
  // The smallest rectangle around both, including any gap between them: (0, 0, 2, 2) and (8, 8,
  // 10, 10) give (0, 0, 10, 10).
  SetRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
  return true;
}
