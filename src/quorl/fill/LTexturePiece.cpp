// LTexturePiece: the rectangle snapped to whole teeth and the zig-zag
// border laid tooth by tooth along its four sides.
#include <quorl/fill/LTexturePiece.h>

#include <quorl/model/LCurve.h>
#include <quorl/platform/messages.h>

#include <cmath>

namespace {

constexpr int kStraight = 0;

// The number of teeth on a side of the given extent: the nearest whole
// number of steps, so that rounding in the snapped corners does not lose a
// tooth. Kept as a double until it is known to be small.
double teeth_on_side(double extent, double step) { return std::floor(extent / step - 0.5) + 1; }

LPoint* new_point(LLayer* pLayer, double x, double y) { return new LPoint(pLayer, x, y, 0.0); }

// A unit step along a side and the outward direction of its teeth.
struct SideDirections {
  double alongX, alongY;
  double outX, outY;
};

// Sides in drawing coordinates (y down): A->B runs toward +x at the smaller
// y, so its teeth point toward -y; the others follow round the rectangle.
constexpr SideDirections kTopSide{1, 0, 0, -1};
constexpr SideDirections kRightSide{0, 1, 1, 0};
constexpr SideDirections kBottomSide{-1, 0, 0, 1};
constexpr SideDirections kLeftSide{0, -1, -1, 0};

void add_straight(LRgn& piece, LPoint* from, LPoint* to, LLayer* pLayer) {
  LCurve* c = new LCurve(pLayer, kStraight);
  c->SetStartPoint(from);
  c->SetEndPoint(to);
  piece.AddBorderLine(c);
}

// Lays count teeth along a side from corner a: tooth i runs from the
// current point S to an apex half a step outside the side, above the
// middle of the i-th step, and on to a new point one step further than S.
// Each curve is added to the piece's border as it is made.
void lay_teeth(LRgn& piece, LPoint* start, const LPoint& a, const SideDirections& side, long count,
               double step, LLayer* pLayer) {
  LPoint* s = start;
  for (long i = 0; i < count; ++i) {
    const double along = i * step + step / 2;
    LPoint* apex = new_point(pLayer, a.x + side.alongX * along + side.outX * step / 2,
                             a.y + side.alongY * along + side.outY * step / 2);
    LPoint* next = new_point(pLayer, s->x + side.alongX * step, s->y + side.alongY * step);
    add_straight(piece, s, apex, pLayer);
    add_straight(piece, apex, next, pLayer);
    s = next;
  }
}

// The end point of the border's last curve, where the next side carries
// on; null while the border is empty.
LPoint* border_end(LRgn& piece) {
  const int n = piece.m_aBorder.GetSize();
  return n ? piece.m_aBorder[n - 1]->m_pEnd : nullptr;
}

// Lays the teeth of a side from corner a. The side carries on from the end
// of the border; a side that finds the border empty starts it at a, so a
// piece less than a step wide still gets the teeth of its other two sides.
void carry_on(LRgn& piece, const LPoint& a, double extent, const SideDirections& side, double step,
              LLayer* pLayer) {
  const long teeth = static_cast<long>(teeth_on_side(extent, step));
  if (teeth < 1) return;
  LPoint* start = border_end(piece);
  if (!start) start = new_point(pLayer, a.x, a.y);
  lay_teeth(piece, start, a, side, teeth, step, pLayer);
}

}  // namespace

LTexturePiece::LTexturePiece(LLayer* pLayer) : LRgn(pLayer, kRgnClosed), m_rcInt(), m_dStep(0) {
  m_dwType = kRgnTexturePiece;
}

LTexturePiece::~LTexturePiece() = default;

LTexturePiece& LTexturePiece::operator=(LTexturePiece& p) {
  LRgn::operator=(p);
  m_rcInt = p.m_rcInt;
  m_dStep = p.m_dStep;
  return *this;
}

void LTexturePiece::CreateTexturePiece(CDC* pDC, LLayer* pLayer) {
  CreateTexturePiece(LPoint(m_rcInt.left, m_rcInt.top, 0.0),
                     LPoint(m_rcInt.right, m_rcInt.bottom, 0.0), pDC, pLayer);
  if (!Build()) AfxMessageBox("  Build Program is not OK!", MB_OK);
}

void LTexturePiece::CreateTexturePiece(LPoint p1, LPoint p2, CDC*, LLayer* pLayer) {
  const double step = m_dStep;
  if (!(step > 0) || !std::isfinite(step)) return;
  if (p1.x == p2.x || p1.y == p2.y) return;
  LRect r;
  SetIntRect(p1, p2, &r, step);
  const double across = teeth_on_side(r.right - r.left, step);
  const double down = teeth_on_side(r.bottom - r.top, step);
  // A piece less than a step high or wide has teeth on its other two
  // sides only. The comparisons also refuse a rectangle with a coordinate
  // that is not a number.
  if (!((across >= 1 || down >= 1) && across >= 0 && down >= 0 &&
        2 * (across + down) <= kTexturePieceMaxTeeth))
    return;

  const LPoint a(r.left, r.top, 0.0), b(r.right, r.top, 0.0);
  const LPoint c(r.right, r.bottom, 0.0), d(r.left, r.bottom, 0.0);
  OneEdgeTexture1(a, b, step, pLayer);
  OneEdgeTexture2(b, c, step, pLayer);
  OneEdgeTexture3(c, d, step, pLayer);
  OneEdgeTexture4(d, a, step, pLayer);
}

void LTexturePiece::SetIntRect(LPoint p1, LPoint p2, LRect* pRect, double dStep) {
  if (p1.x == p2.x || p1.y == p2.y) return;
  const LPoint& left = p1.x < p2.x ? p1 : p2;
  const LPoint& other = p1.x < p2.x ? p2 : p1;
  const double k = std::floor(std::fabs(other.x - left.x) / dStep);
  const double m = std::floor(std::fabs(other.y - left.y) / dStep);
  pRect->left = left.x;
  pRect->right = left.x + k * dStep;
  if (left.y < other.y) {
    pRect->top = left.y;
    pRect->bottom = left.y + m * dStep;
  } else {
    pRect->bottom = left.y;
    pRect->top = left.y - m * dStep;
  }
}

void LTexturePiece::OneEdgeTexture1(LPoint a, LPoint b, double dStep, LLayer* pLayer) {
  carry_on(*this, a, b.x - a.x, kTopSide, dStep, pLayer);
}

void LTexturePiece::OneEdgeTexture2(LPoint a, LPoint b, double dStep, LLayer* pLayer) {
  carry_on(*this, a, b.y - a.y, kRightSide, dStep, pLayer);
}

void LTexturePiece::OneEdgeTexture3(LPoint a, LPoint b, double dStep, LLayer* pLayer) {
  carry_on(*this, a, a.x - b.x, kBottomSide, dStep, pLayer);
}

// The last side also closes the chain with a curve from its last point to
// the first point of the border: two points at the same place, so the
// border is one closed loop of distinct points.
void LTexturePiece::OneEdgeTexture4(LPoint a, LPoint b, double dStep, LLayer* pLayer) {
  if (m_aBorder.GetSize() == 0) return;
  carry_on(*this, a, a.y - b.y, kLeftSide, dStep, pLayer);
  add_straight(*this, border_end(*this), m_aBorder[0]->m_pStart, pLayer);
}
