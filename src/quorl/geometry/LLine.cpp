// LLine: crossings, strip and distance tests, feet and cuts, drawing.
#include <quorl/geometry/LLine.h>
#include <quorl/geometry/geometry_p.h>
#include <quorl/platform/CDC.h>

#include <cmath>

namespace {

// How far from the line a point may be for Split to cut at its foot.
constexpr double kSplitTolerance = 3.0;

unsigned short parameter_code(double u, unsigned short before, unsigned short beyond,
                              unsigned short atStart, unsigned short atEnd, unsigned short inside) {
  if (u < 0) return before;
  if (u > 1) return beyond;
  if (u == 0) return atStart;
  if (u == 1) return atEnd;
  return inside;
}

}  // namespace

unsigned short LLine::Intersect(const LPoint& a, const LPoint& b, LPoint& out) const {
  const double d1x = m_ptEnd.x - m_ptStart.x, d1y = m_ptEnd.y - m_ptStart.y;
  const double ex = a.x - m_ptStart.x, ey = a.y - m_ptStart.y;
  const double d2x = b.x - a.x, d2y = b.y - a.y;
  const double det = d1x * d2y - d2x * d1y;
  if (det == 0) return 0;
  const double t = (ex * d2y - d2x * ey) / det;
  const double s = (ex * d1y - d1x * ey) / det;
  // A vertical or horizontal other line gives its own coordinate exactly.
  const double cx = d2x == 0 ? a.x : m_ptStart.x + d1x * t;
  const double cy = d2y == 0 ? a.y : m_ptStart.y + d1y * t;
  out.x = cx;
  out.y = cy;
  return parameter_code(t, kThisBefore, kThisBeyond, kThisAtStart, kThisAtEnd, kThisInside) |
         parameter_code(s, kOtherBefore, kOtherBeyond, kOtherAtStart, kOtherAtEnd, kOtherInside);
}

int LLine::IsIn(const LPoint& p) const {
  if (p == m_ptStart || p == m_ptEnd) return 1;
  return quorl::detail::in_perpendicular_strip(p, m_ptStart, m_ptEnd);
}

int LLine::IsOn(const LPoint& p, double tol) const {
  return IsIn(p) && std::fabs(p.Distance(m_ptStart, m_ptEnd)) <= tol;
}

LPoint LLine::GetPt(const LPoint& p) const { return p.MapToLine(m_ptStart, m_ptEnd); }

int LLine::Split(LLine& first, LLine& second, const LPoint& p) const {
  if (!IsOn(p, kSplitTolerance)) return 0;
  const LPoint m = GetPt(p);
  // The ends are read before the outputs are written: either may be this line.
  const LPoint start(m_ptStart), end(m_ptEnd);
  first = LLine(start, m);
  second = LLine(m, end);
  return 1;
}

void LLine::Draw(CDC* dc) const {
  if (!dc) return;
  dc->MoveTo(static_cast<tagPOINT>(m_ptStart));
  dc->LineTo(static_cast<tagPOINT>(m_ptEnd));
}
