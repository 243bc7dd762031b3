// The layer's region hit test (LLayer::IsOnRgn) and the notifications that
// keep its spatial index in step with the regions.
#pragma once

#include <quorl/platform/LDB.h>

class LPoint;
class LRgn;

namespace quorl::detail {

// The last region of rgns whose type word shares a bit with nTypeMask and
// whose outline holds pt: the answer of a scan from the last region to the
// first calling PtInRgn. Short lists are scanned so; longer ones keep a
// grid of the regions' device boxes and test only the regions whose box
// holds pt.
//
// The grid learns that a region's outline moved when the region is told:
// SetDirty, Build, a change of its border chain, or a PtInRgn that found
// the outline changed. Editing that moves nodes or reshapes curves marks
// the regions dirty (LPoint::SetDirty, LCurve::SetDirty) as the editing
// protocol requires; a region whose outline moved into pt without any of
// these is not found by the grid until it is told.
LRgn* FindRgnAt(const LDB<LRgn>& rgns, const LPoint& pt, unsigned int nTypeMask);

// rgn's outline may have changed.
void NoteRgnOutlineChanged(LRgn* rgn);
// A region was created, destroyed or unlinked from its layer.
void NoteRgnMembershipChanged();

}  // namespace quorl::detail
