// The seam between a point's geometry and the curves linked to it.
#pragma once

class LPoint;

namespace quorl::detail {

// Re-smooths, in link order, the straight curves linked to a point that
// has just moved (LPoint::OffsetBy). The curve code of the drawing model
// installs it once when the library loads; a point can only have links
// once that code is present.
using ResmoothStraightCurvesFn = void (*)(LPoint& moved);

void InstallResmoothStraightCurves(ResmoothStraightCurvesFn fn);

}  // namespace quorl::detail
