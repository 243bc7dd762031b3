// Layer rendering shared by LLayer::DrawOpenGL and the tiled renderer.
#pragma once

#include <quorl/model/LLayer.h>

namespace quorl::detail {

// LLayer::DrawOpenGL with the picture moved: into a DC, pRect's top-left
// corner lands on pixel (-shift.x, -shift.y) of the target instead of its
// top-left pixel, so that a tile of a larger picture renders the pixels
// at shift. Text blocks follow the target's own viewport origin.
void DrawLayer(LLayer& layer, CPoint ptOrg, double dScale, RECT* pRect, UINT nFlags, CDC* pDC,
               POINT shift);

}  // namespace quorl::detail
