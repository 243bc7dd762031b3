// LArc: constructions, height, circle crossings, concentric arcs, hit tests,
// drawing and the flattened outline.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LLine.h>
#include <quorl/geometry/LRect.h>
#include <quorl/platform/CDC.h>

#include <cmath>
#include <new>
#include <vector>

namespace {

// Three points whose circumcentre determinant is below this count as collinear.
constexpr double kCollinearDeterminant = 0.001;
// Length of the perpendicular drawn at the first leg when rounding a corner.
constexpr double kNormalLength = 100.0;

}  // namespace

int LArc::BuildCenter(const LPoint& p1, const LPoint& p2, const LPoint& p3, LPoint& c) {
  const double a1 = p2.x - p1.x, b1 = p2.y - p1.y, a2 = p3.x - p1.x, b2 = p3.y - p1.y;
  const double s1x = p2.x + p1.x, s1y = p2.y + p1.y, s2x = p3.x + p1.x, s2y = p3.y + p1.y;
  const double d = 2 * (a2 * b1 - a1 * b2);
  if (std::fabs(d) < kCollinearDeterminant) {
    m_ptCenter = p1;
    return 0;
  }
  const double cx = (b1 * a2 * s2x + b1 * b2 * s2y - b2 * a1 * s1x - b2 * b1 * s1y) / d;
  const double cy = (a1 * a2 * s1x + b1 * a2 * s1y - a2 * a1 * s2x - b2 * a1 * s2y) / d;
  c.x = cx;
  c.y = cy;
  return 1;
}

void LArc::Set(LPoint p1, LPoint p2, LPoint p3) {
  // The degenerate arc also takes the ends, so that it draws as p1->p3
  // rather than between the ends of whatever arc this was before.
  m_ptStart = p1;
  m_ptEnd = p3;
  if (!BuildCenter(p1, p2, p3, m_ptCenter)) {
    m_dRadius = 0;
    return;
  }
  // Measured in the plane: the centre carries no height of its own, and an
  // arc between raised nodes is the same circle as one at z = 0.
  m_dRadius = m_ptCenter.DistanceXY(p1);
  m_nDirect = p2.Direction(p1, p3) > 0 ? kClockwise : kCounterClockwise;
}

void LArc::Set(LPoint start, LPoint end, double height) {
  m_ptStart = start;
  m_ptEnd = end;
  SetHeight(height);
}

void LArc::SetHeight(double h) {
  LPoint middle;
  middle.FromScaleH(m_ptStart, m_ptEnd, 1.0, h);
  Set(m_ptStart, middle, m_ptEnd);
}

double LArc::GetHeight() const {
  if (m_dRadius == 0) return 0;
  const double d = m_ptCenter.Distance(m_ptStart, m_ptEnd);  // positive right of the chord
  // A counter-clockwise arc bulges to the right of start->end, a clockwise
  // one to the left. With the centre on the other side the arc is less
  // than half a turn and its height is R - |d|; with the centre on the same
  // side it is more, and the height is R + |d|.
  const bool bulgesRight = m_nDirect != kClockwise;
  const bool lessThanHalf = bulgesRight ? d <= 0 : d >= 0;
  const double height = lessThanHalf ? m_dRadius - std::fabs(d) : m_dRadius + std::fabs(d);
  return bulgesRight ? height : -height;
}

void LArc::Set(LPoint corner, LPoint b, LPoint c, double height) {
  const LPoint bisector = corner.AngleDeuce(b, c, height);
  const LPoint normal = b.Displacement(corner, 0.0, kNormalLength);
  // P: the centre of the circle touching the first leg at b and the second leg.
  LPoint p;
  if (!LLine(b, normal).Intersect(corner, bisector, p)) {
    m_ptStart = corner;
    m_ptEnd = corner;
    m_dRadius = 0;
    return;
  }
  const double d1 = corner.Distance(p);  // d2 / d1: the sine of half the corner angle
  const double d2 = b.Distance(p);
  m_dRadius = d2 * height / (d1 - d2);
  m_ptCenter = corner.Displacement(p, height + m_dRadius, 0.0);
  m_ptStart = m_ptCenter.MapToLine(corner, b);
  m_ptEnd = m_ptCenter.MapToLine(corner, c);
  m_nDirect = b.Direction(corner, c) < 0 ? kClockwise : kCounterClockwise;
}

int LArc::Intersect(const LPoint& p, const LPoint& q, LPoint* out) const {
  // The line as A x + B y + C = 0.
  const double a = p.y - q.y, b = q.x - p.x, c = p.x * q.y - p.y * q.x;
  if (a == 0 && b == 0) return 0;
  const double cx = m_ptCenter.x, cy = m_ptCenter.y, r = m_dRadius;
  if (a == 0) {
    const double t = c / b + cy;
    const double disc = r * r - t * t;
    if (disc < 0) return 0;
    const double s = std::sqrt(disc);
    out[0].x = cx + s;
    out[1].x = cx - s;
    out[0].y = out[1].y = -c / b;
  } else {
    const double d = a * a + b * b;
    const double e = b * c + a * b * cx - a * a * cy;
    const double f = c * c + 2 * a * c * cx + a * a * (cx * cx + cy * cy - r * r);
    const double disc = e * e - d * f;
    if (disc < 0) return 0;
    const double s = std::sqrt(disc);
    const double y0 = (-e + s) / d, y1 = (-e - s) / d;
    out[0].x = -(b * y0 + c) / a;
    out[0].y = y0;
    out[1].x = -(b * y1 + c) / a;
    out[1].y = y1;
  }
  return out[0] == out[1] ? 1 : 2;
}

int LArc::Intersect(const LArc& other, LPoint* out) const {
  const double cx = m_ptCenter.x, cy = m_ptCenter.y, r = m_dRadius;
  const double ox = other.m_ptCenter.x, oy = other.m_ptCenter.y, orad = other.m_dRadius;
  // The common chord a x + b y + f = 0.
  const double a = 2 * (ox - cx), b = 2 * (oy - cy);
  const double f = cx * cx - ox * ox + cy * cy - oy * oy - r * r + orad * orad;
  if (a == 0 && b == 0) return 0;
  if (b == 0) {
    const double x = -f / a;
    const double disc = r * r - (x - cx) * (x - cx);
    if (disc < 0) return 0;
    const double s = std::sqrt(disc);
    out[0].x = out[1].x = x;
    out[0].y = cy + s;
    out[1].y = cy - s;
  } else {
    const double h = a * a / (b * b) + 1;
    const double l = a * (f / b + cy) / b - cx;
    const double o = cx * cx + cy * cy + 2 * f * cy / b + f * f / (b * b) - r * r;
    const double disc = l * l - h * o;
    if (disc < 0) return 0;
    const double s = std::sqrt(disc);
    out[0].x = (s - l) / h;
    out[1].x = (-l - s) / h;
    out[0].y = -(a * out[0].x + f) / b;
    out[1].y = -(a * out[1].x + f) / b;
  }
  return out[0] == out[1] ? 1 : 2;
}

LArc LArc::Displacement(double d) const {
  // Always to the same side of the direction of travel.
  if (m_nDirect == kClockwise) d = -d;
  LArc moved;
  moved.m_ptCenter = m_ptCenter;
  moved.m_nDirect = m_nDirect;
  moved.m_dRadius = m_dRadius - d;
  moved.m_ptStart = m_ptStart.Displacement(m_ptCenter, d, 0.0);
  moved.m_ptEnd = m_ptEnd.Displacement(m_ptCenter, d, 0.0);
  return moved;
}

int LArc::IsOnArc(const LPoint& p) const {
  const double dS = p.Direction(m_ptCenter, m_ptStart);
  const double dE = p.Direction(m_ptCenter, m_ptEnd);
  const double dA = m_ptStart.Direction(m_ptCenter, m_ptEnd);
  // The minor wedge between the two end rays, its bounding rays outside it.
  const bool inMinorWedge = dA > 0 ? (dS < 0 && dE > 0) : (dS > 0 && dE < 0);
  // Which sense sweeps the minor wedge depends on the order of the ends.
  const bool sweepIsMinor = dA > 0 ? m_nDirect == kClockwise : m_nDirect == kCounterClockwise;
  return sweepIsMinor ? inMinorWedge : !inMinorWedge;
}

int LArc::IsOn(const LPoint& p, double tol) const {
  LPoint crossings[2];
  const int n = Intersect(p, m_ptCenter, crossings);
  for (int i = 0; i < n; ++i)
    if (IsOnArc(crossings[i]) && p.Distance(crossings[i]) <= tol) return 1;
  return 0;
}

void LArc::Draw(CDC* dc) const {
  if (!dc) return;
  const tagPOINT start = m_ptStart, end = m_ptEnd;
  if (m_dRadius == 0) {
    dc->MoveTo(start);
    dc->LineTo(end);
    return;
  }
  const double cx = m_ptCenter.x, cy = m_ptCenter.y, r = m_dRadius;
  const tagRECT box = LRect(cx - r, cy - r, cx + r, cy + r);
  // The device context draws counter-clockwise as seen on the screen, whose
  // y axis points down: that is the clockwise sense of the drawing's
  // coordinates, so a counter-clockwise arc is given from its end.
  if (m_nDirect == kClockwise)
    dc->Arc(&box, start, end);
  else
    dc->Arc(&box, end, start);
}

int LArc::GetPoints(LPoint*& pts) const {
  CWindowDC screen(nullptr);
  if (!screen.BeginPath()) return 0;
  Draw(&screen);
  screen.EndPath();
  screen.FlattenPath();
  const int n = screen.GetPath(nullptr, nullptr, 0);
  if (n < 0) return 0;
  std::vector<POINT> device(static_cast<size_t>(n));
  std::vector<BYTE> types(static_cast<size_t>(n));
  if (n > 0 && screen.GetPath(device.data(), types.data(), n) != n) return 0;
  LPoint* out = new (std::nothrow) LPoint[static_cast<size_t>(n)];
  if (!out) return 0;
  for (int i = 0; i < n; ++i) {
    out[i].x = device[static_cast<size_t>(i)].x;
    out[i].y = device[static_cast<size_t>(i)].y;
  }
  pts = out;
  return n;
}
