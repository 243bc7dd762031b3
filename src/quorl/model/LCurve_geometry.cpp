// LCurve geometry: points by parameter, parameters of points, length,
// bounding box, hit tests of the curve and its handles, and the drag,
// split, merge and morph of a curve. Every operation builds the style's
// value object (segment, arc or Bezier) from the nodes and offsets.
#include <quorl/model/LCurve.h>

#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LBox.h>
#include <quorl/geometry/LLine.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/curve_p.h>
#include <quorl/model/rgn_hit_index_p.h>

#include <algorithm>
#include <cmath>
#include <limits>

using quorl::detail::CurveArc;
using quorl::detail::IsDegenerate;
using quorl::detail::kStyleArc;
using quorl::detail::kStyleBezier;
using quorl::detail::kStyleLine;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

LBezier CurveBezier(const LCurve& c) {
  return LBezier(*c.m_pStart, *c.m_pStart + c.m_szStartOffset, *c.m_pEnd + c.m_szEndOffset,
                 *c.m_pEnd);
}

// The signed angle at the arc's centre from `from` to `to`, taken on the
// side the arc is drawn when that side turns counter-clockwise (ccw) or
// clockwise from `from`. The plain signed angle runs the shorter way; an
// arc of more than half a turn runs the longer way round.
double SweepOnDrawnSide(const LArc& a, const LPoint& from, const LPoint& to, bool ccw) {
  double s = to.Angle(a.m_ptCenter, from);
  if (ccw && s < 0) s += kTwoPi;
  if (!ccw && s > 0) s -= kTwoPi;
  return s;
}

bool RunsCounterClockwise(const LArc& a) { return a.m_nDirect == LArc::kCounterClockwise; }

using quorl::detail::Vec3;

// The point at t along the segment: from + (to - from) * t, exactly the
// end at t = 1.
Vec3 PointOnSegment(const Vec3& from, const Vec3& to, double t) {
  if (t == 1) return to;
  return Vec3{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
              from.z + (to.z - from.z) * t};
}

LPoint PointOnSegment(const LPoint& from, const LPoint& to, double t) {
  const Vec3 p = PointOnSegment(quorl::detail::to_vec(from), quorl::detail::to_vec(to), t);
  return LPoint(p.x, p.y, p.z);
}

// The parameter of p on the arc drawn from `from` (sweep as returned by
// SweepOnDrawnSide). On an arc of up to half a turn this is the plain
// angle ratio; on a longer arc a point outside the sweep takes the
// parameter of the nearer end's side.
double ArcParameter(const LArc& a, const LPoint& from, const LPoint& p, double sweep) {
  const double plain = p.Angle(a.m_ptCenter, from);
  if (std::fabs(sweep) <= kPi) return plain / sweep;
  double along = plain;
  if (sweep > 0 && along < 0) along += kTwoPi;
  if (sweep < 0 && along > 0) along -= kTwoPi;
  const double beyond = std::fabs(along) - std::fabs(sweep);
  if (beyond > 0 && kTwoPi - std::fabs(along) < beyond) along += sweep > 0 ? -kTwoPi : kTwoPi;
  return along / sweep;
}

void Include(LRect& r, double x, double y) {
  r.left = std::min(r.left, x);
  r.right = std::max(r.right, x);
  r.top = std::min(r.top, y);
  r.bottom = std::max(r.bottom, y);
}

// A box that holds every point p for which the curve's IsOn(p, tol) can
// hold, in x and y, a little wider than the exact bound so that rounding
// never excludes a hit. It costs a few additions where the full test
// builds and subdivides the curve. False when no box can be given.
bool HitBox(const LCurve& c, double tol, LRect& box) {
  if (!std::isfinite(tol)) return false;
  const LPoint& s = *c.m_pStart;
  const LPoint& e = *c.m_pEnd;
  double reach = tol;
  box = LRect(s.x, s.y, s.x, s.y);
  Include(box, e.x, e.y);
  if (c.m_nStyle == kStyleArc) {
    // Every point of an arc over a chord lies within the larger of half the
    // chord and the height of the chord's midpoint.
    const double height = std::fabs(c.m_szStartOffset.cx);
    const double halfChord = 0.5 * std::hypot(e.x - s.x, e.y - s.y);
    const double mx = 0.5 * (s.x + e.x), my = 0.5 * (s.y + e.y);
    box = LRect(mx, my, mx, my);
    reach += std::max(height, halfChord);
  } else if (c.m_nStyle != kStyleLine) {
    const LPoint p1 = s + c.m_szStartOffset;
    const LPoint p2 = e + c.m_szEndOffset;
    Include(box, p1.x, p1.y);
    Include(box, p2.x, p2.y);
    reach = std::max(tol, 1.0);  // the Bezier test never uses less than 1
  }
  const double scale = std::max({std::fabs(box.left), std::fabs(box.right), std::fabs(box.top),
                                 std::fabs(box.bottom), std::fabs(reach), 1.0});
  const double slack = reach + scale * 1e-9;
  box.left -= slack;
  box.top -= slack;
  box.right += slack;
  box.bottom += slack;
  return std::isfinite(slack);
}

}  // namespace

LArc quorl::detail::CurveArc(const LCurve& c) {
  LArc arc(*c.m_pStart, *c.m_pEnd, c.m_szStartOffset.cx);
  // The arc lies in the plane of its start node: the centre at that height
  // keeps the angles and distances about it in that plane.
  if (!IsDegenerate(arc)) arc.m_ptCenter.z = c.m_pStart->z;
  return arc;
}

double quorl::detail::ArcSweep(const LArc& a) {
  if (IsDegenerate(a)) return 0;
  return SweepOnDrawnSide(a, a.m_ptStart, a.m_ptEnd, RunsCounterClockwise(a));
}

double quorl::detail::AngleBetween(const LSize& a, const LSize& b) {
  const double angle = a.Angle(b);
  if (!std::isnan(angle)) return angle;
  return a.cx * b.cx + a.cy * b.cy + a.cz * b.cz >= 0 ? 0.0 : kPi;
}

LPoint LCurve::GetPt(double t) const {
  if (!m_pStart || !m_pEnd) return LPoint();
  if (m_nStyle == kStyleLine) return PointOnSegment(*m_pStart, *m_pEnd, t);
  if (m_nStyle == kStyleArc) {
    const LArc arc = CurveArc(*this);
    if (IsDegenerate(arc)) return PointOnSegment(*m_pStart, *m_pEnd, t);
    return m_pStart->Rotation(arc.m_ptCenter, t * quorl::detail::ArcSweep(arc));
  }
  return CurveBezier(*this).GetPt(t);
}

LPoint LCurve::GetPt(double t, LPoint*& pFrom) const {
  if (!pFrom) pFrom = m_pStart;
  return quorl::detail::CurveFromEnd(*this, pFrom).At(t);
}

quorl::detail::CurveFromEnd::CurveFromEnd(const LCurve& c, const LPoint* from) {
  if (!from) from = c.m_pStart;
  const LPoint* other = c.GetOtherPoint(from);
  if (from) m_from = *from;
  if (!from || !other) return;
  m_to = to_vec(*other);
  if (c.m_nStyle == kStyleLine) {
    m_shape = Shape::kSegment;
  } else if (c.m_nStyle == kStyleArc) {
    // The curve's own arc, walked backwards when counted from the end.
    const LArc arc = CurveArc(c);
    if (IsDegenerate(arc)) {
      m_shape = Shape::kSegment;
      return;
    }
    const bool ccw = RunsCounterClockwise(arc) == (from == c.m_pStart);
    m_shape = Shape::kArc;
    m_center = arc.m_ptCenter;
    m_sweep = SweepOnDrawnSide(arc, m_from, *other, ccw);
  } else {
    m_shape = Shape::kBezier;
    m_ctrl[0] = to_vec(*from);
    m_ctrl[1] = to_vec(*from + c.GetOffset(from));
    m_ctrl[2] = to_vec(*other + c.GetOffset(other));
    m_ctrl[3] = m_to;
  }
}

quorl::detail::Vec3 quorl::detail::CurveFromEnd::PointAt(double t) const {
  switch (m_shape) {
    case Shape::kPoint:
      return to_vec(m_from);
    case Shape::kSegment:
      return PointOnSegment(to_vec(m_from), m_to, t);
    case Shape::kArc:
      return to_vec(m_from.Rotation(m_center, t * m_sweep));
    case Shape::kBezier:
      break;
  }
  return point_at(m_ctrl, t);
}

double LCurve::GetT(const LPoint& p, int n) const {
  if (!m_pStart || !m_pEnd) return 0;
  if (m_nStyle == kStyleArc) {
    const LArc arc = CurveArc(*this);
    if (!IsDegenerate(arc)) return ArcParameter(arc, *m_pStart, p, quorl::detail::ArcSweep(arc));
  } else if (m_nStyle != kStyleLine) {
    return CurveBezier(*this).GetT(p, n);
  }
  // In the plane, where the foot of p lies: the segment between raised
  // nodes reaches the fraction t of its chord's plan at GetPt(t).
  const double chord = m_pStart->DistanceXY(*m_pEnd);
  if (chord == 0) return 0;
  return m_pStart->DistanceXY(p.MapToLine(*m_pStart, *m_pEnd)) / chord;
}

double LCurve::GetLength() const {
  if (!m_pStart || !m_pEnd) return 0;
  if (m_nStyle == kStyleArc) {
    // The true length of the drawn arc.
    const LArc arc = CurveArc(*this);
    if (!IsDegenerate(arc)) return arc.m_dRadius * std::fabs(quorl::detail::ArcSweep(arc));
  } else if (m_nStyle != kStyleLine) {
    return CurveBezier(*this).GetLength(0.0, 1.0);
  }
  return m_pStart->Distance(*m_pEnd);
}

LRect LCurve::GetBoundBox() const {
  if (!m_pStart || !m_pEnd) return LRect(0, 0, 0, 0);
  LRect r(*m_pStart, *m_pEnd);
  r.Normalize();
  if (m_nStyle == kStyleLine) return r;
  if (m_nStyle == kStyleArc) {
    // The chord's box, widened by each extreme of the circle that the
    // drawn arc passes.
    const LArc arc = CurveArc(*this);
    if (IsDegenerate(arc)) return r;
    const double sweep = quorl::detail::ArcSweep(arc);
    const double start = std::atan2(m_pStart->y - arc.m_ptCenter.y, m_pStart->x - arc.m_ptCenter.x);
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double axis = quarter * (kPi / 2);
      // How far the axis direction lies from the start, in the sweep's sense.
      double ahead = sweep >= 0 ? axis - start : start - axis;
      ahead = std::fmod(ahead, kTwoPi);
      if (ahead < 0) ahead += kTwoPi;
      if (ahead <= std::fabs(sweep))
        Include(r, arc.m_ptCenter.x + arc.m_dRadius * std::cos(axis),
                arc.m_ptCenter.y + arc.m_dRadius * std::sin(axis));
    }
    return r;
  }
  const LBox box = CurveBezier(*this).GetRoundBox();
  return LRect(box.x1, box.y1, box.x2, box.y2);
}

int LCurve::IsOn(const LPoint& p, double dTol) const {
  if (!m_pStart || !m_pEnd) return 0;
  LRect box;
  if (HitBox(*this, dTol, box) &&
      (p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom))
    return 0;
  if (m_nStyle == kStyleArc) {
    const LArc arc = CurveArc(*this);
    if (!IsDegenerate(arc)) return arc.IsOn(p, dTol);
  } else if (m_nStyle != kStyleLine) {
    return CurveBezier(*this).IsOn(p, dTol, 0);
  }
  return LLine(*m_pStart, *m_pEnd).IsOn(p, dTol);
}

LPoint* LCurve::IsOnDirect(const LPoint& p, double dTol, const LPoint* pAt) const {
  if (m_nStyle != kStyleBezier || !m_pStart || !m_pEnd) return nullptr;
  if ((!pAt || pAt == m_pStart) && p.DistanceXY(*m_pStart + m_szStartOffset) <= dTol)
    return m_pStart;
  if (pAt && pAt != m_pEnd) return nullptr;
  if (p.DistanceXY(*m_pEnd + m_szEndOffset) <= dTol) return m_pEnd;
  return nullptr;
}

void LCurve::MoveAt(double t, const LPoint& pt) {
  const quorl::detail::CurveOutlineNote note(*this);
  if (!m_pStart || !m_pEnd) return;
  if (m_nStyle == kStyleLine) {
    // The segment moves as a whole. Taken out of its nodes' lists while
    // they move, it is not re-smoothed with the other straight curves
    // there; it returns to the end of both lists.
    const LSize d = pt - GetPt(t);
    m_pStart->m_aLines.Remove(this);
    m_pEnd->m_aLines.Remove(this);
    m_pStart->OffsetBy(d);
    if (m_pEnd != m_pStart) m_pEnd->OffsetBy(d);
    m_pStart->m_aLines.Add(this);
    m_pEnd->m_aLines.Add(this);
    return;
  }
  if (m_nStyle == kStyleArc) {
    m_szStartOffset.cx = LArc(*m_pStart, pt, *m_pEnd).GetHeight();
  } else {
    // The Bezier drag divides by the weights of the inner handles, which
    // vanish at the ends: there the curve's end nodes hold it in place.
    if (!(t > 0 && t < 1)) return;
    LBezier b = CurveBezier(*this);
    b.MoveAt(t, pt);
    m_szStartOffset = b.m_ptCtrl[1] - b.m_ptCtrl[0];
    m_szEndOffset = b.m_ptCtrl[2] - b.m_ptCtrl[3];
  }
  if (m_pStartLine) m_pStartLine->Smooth(m_pStart);
  if (m_pEndLine) m_pEndLine->Smooth(m_pEnd);
}

int LCurve::Morph(const LCurve* c1, const LCurve* c2, const LPoint* pStart, const LPoint* pEnd) {
  const quorl::detail::CurveOutlineNote note(*this);
  if (!c1 || !c2 || !m_pStart || !m_pEnd) return 1;
  auto follow = [](LPoint d, const LPoint& d1, const LPoint& d2, const LPoint& moved, LPoint& out) {
    const double reference = d2.Distance(d1);
    if (reference == 0) return false;
    const double k = moved.Distance(d1) / reference;
    const LSize toNew = moved - d1;
    const LSize toOld = d2 - d1;
    // The handle turned from its old tip d2 to its new tip `moved` about
    // d1; the curve's handle tip turns the same way (old x new, right-hand
    // rule) by the same angle, and scales by the same ratio.
    const LPoint axis = toOld * toNew;
    if (!d.Ro(d1, axis, quorl::detail::AngleBetween(toNew, toOld))) return false;
    out = d1 + (d - d1) * k;
    return true;
  };
  LPoint tip;
  if (pStart && follow(GetStartDirect(), c1->GetStartDirect(), c2->GetStartDirect(), *pStart, tip))
    SetStartOffset(tip - *m_pStart);
  if (pEnd && follow(GetEndDirect(), c1->GetEndDirect(), c2->GetEndDirect(), *pEnd, tip))
    SetEndOffset(tip - *m_pEnd);
  return 1;
}
