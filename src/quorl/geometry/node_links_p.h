// The seam between a point's geometry and the curves linked to it.
#pragma once

class LPoint;

namespace quorl::detail {

// Re-smooths, in link order, the straight curves linked to a point that
// has just moved (LPoint::OffsetBy); defined with the drawing model's
// point nodes.
void ResmoothStraightCurves(LPoint& moved);

}  // namespace quorl::detail
