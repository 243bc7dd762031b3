// What the region renderer's files share: where a region can draw, in the
// coordinates of the vertices it issues.
#pragma once

#include <quorl/gl/render_frame_p.h>

class LRgn;
struct tagRECT;

namespace quorl::detail {

// The vertices (x, -y, z) of the area rectangle, or an empty box for none.
VertexBox AreaBox(const tagRECT& rc);

// The outline's sampled vertices; empty when the outline is not sampled.
VertexBox OutlineBox(const LRgn& rgn);

// Draws a quad over the whole viewport, whatever the matrices.
void CoverViewport();

// A layer rendering has ended: the triangles of outlines that no rendering
// has filled for a while are forgotten.
void ForgetUnusedOutlines();

}  // namespace quorl::detail
