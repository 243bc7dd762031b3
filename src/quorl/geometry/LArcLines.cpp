// LArcLines: building and drawing a chain of arcs that share their normals at the joints.
#include <quorl/geometry/LArcLines.h>
#include <quorl/geometry/LLine.h>
#include <quorl/platform/CDC.h>

namespace {

// Distance of the construction points from the chain: along the normal at
// the first point, and the side point placed at each joint.
constexpr double kNormalLength = 100.0;
constexpr double kSideOffset = 10.0;

}  // namespace

void LArcLines::Build() {
  const int n = m_aPoints.GetSize();
  if (n < 2) return;
  if (m_aArcs.GetSize() < n - 1) m_aArcs.SetSize(n - 1);

  const LPoint& p0 = m_aPoints[0];
  // side: a point in the direction in which the next arc leaves its start.
  // normal: a point on the line that holds the next arc's centre.
  LPoint side(p0.x + m_szStart.cx, p0.y + m_szStart.cy, 0);
  LPoint normal = p0.Displacement(side, 0.0, kNormalLength);
  for (int i = 0; i + 1 < n; ++i) {
    const LPoint& p = m_aPoints[i];
    const LPoint& q = m_aPoints[i + 1];
    LArc& arc = m_aArcs[i];
    // The centre lies on the normal at p and on the chord's perpendicular bisector.
    const double half = p.Distance(q) / 2;
    const LPoint m1 = p.Displacement(q, half, 0.0);
    const LPoint m2 = p.Displacement(q, half, kNormalLength);
    if (!LLine(p, normal).Intersect(m1, m2, normal)) {
      // q lies on the tangent at p (or on p): the chain runs straight on,
      // and the tangent and the normal move with it to q.
      arc.Set(p, p, q);
      const LSize step = q - p;
      side = LPoint(side.x + step.cx, side.y + step.cy, 0);
      normal = LPoint(normal.x + step.cx, normal.y + step.cy, 0);
      continue;
    }
    const LPoint centre(normal);
    const LPoint middle = centre.Displacement(side, p.Distance(centre), 0.0);
    arc.Set(p, middle, q);
    // The next arc leaves q along the tangent in which this one arrives:
    // around the centre in the sense in which this one left p.
    const double sense = side.Direction(centre, p);
    side = q.Displacement(centre, 0.0, kSideOffset * sense);
  }
}

void LArcLines::Draw(CDC* dc) {
  const int n = m_aPoints.GetSize();
  if (n < 2) return;
  // A chain that was never built has fewer arcs than its points need.
  const int arcs = n - 1 < m_aArcs.GetSize() ? n - 1 : m_aArcs.GetSize();
  for (int i = 0; i < arcs; ++i) m_aArcs[i].Draw(dc);
}
