// The seam between a point's geometry and the curves linked to it.
#pragma once

class LPoint;

namespace quorl::detail {

// Re-smooths, in link order, the straight curves linked to a point that
// has just moved (LPoint::OffsetBy); defined with the drawing model's
// point nodes.
void ResmoothStraightCurves(LPoint& moved);
// Tells the hit tests of the drawing model that the curves linked to a
// point that was set to a new place (not moved by OffsetBy) have a new
// outline.
void NoteNodeSet(LPoint& node);

}  // namespace quorl::detail
