// The frame of one layer rendering, as region rendering sees it. Between
// the layer renderer's full depth clear and the end of its regions only
// the renderer writes the depth and stencil buffers, so a region needs to
// clear and draw only the pixels it can reach: a scissor box around it.
// Nothing a region draws lands outside its box, so stale depth values there
// cannot touch it; the frame remembers where passes drew and, at its end,
// clears what whole clears would have cleared, so that the curves drawn
// after the regions meet exactly the depth buffer of whole clears.
#pragma once

#include <quorl/platform/gl.h>

namespace quorl::detail {

// Window pixels x0 <= x < x1, y0 <= y < y1 (OpenGL's window coordinates,
// y up).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  // Grows to the box around both.
  void Unite(const PixelBox& b) {
    if (b.Empty()) return;
    if (Empty()) {
      *this = b;
      return;
    }
    x0 = b.x0 < x0 ? b.x0 : x0, y0 = b.y0 < y0 ? b.y0 : y0;
    x1 = b.x1 > x1 ? b.x1 : x1, y1 = b.y1 > y1 ? b.y1 : y1;
  }
};

// A drawing-space box (x, y and z of the vertices as issued, y already
// negated), built up point by point.
struct VertexBox {
  double x0 = 1, y0 = 1, z0 = 1, x1 = 0, y1 = 0, z1 = 0;  // empty until Add
  bool Empty() const { return x1 < x0; }
  void Add(double x, double y, double z);
  // The part both boxes share, in x and y; z spans both.
  void Intersect(const VertexBox& b);
};

// The window pixels that geometry inside the box can touch under the
// current modelview, projection and viewport, with a pixel to spare on
// every side, within the viewport.
PixelBox DevicePixels(const VertexBox& box);

class RenderFrame {
 public:
  // Begins right after a full depth clear, with scissoring off.
  RenderFrame();
  // Leaves the depth buffer as whole clears would have: the clear value
  // everywhere but where the last pass drew.
  ~RenderFrame();
  RenderFrame(const RenderFrame&) = delete;
  RenderFrame& operator=(const RenderFrame&) = delete;

  // The frame being rendered on this thread, or null outside layer
  // rendering.
  static RenderFrame* Active();

  // Confines the clears and the drawing of the region that follows to box,
  // until EndRegion. drawsPasses: whether the region will draw a pass,
  // so that its first depth clear may go with the stencil's.
  void BeginRegion(const PixelBox& box, bool drawsPasses);
  void EndRegion();

 private:
  friend void ClearStencilForMask();
  friend void ClearDepthForPass();

  PixelBox m_region;  // the current region's box
  bool m_drawsPasses = false;
  bool m_depthClean = false;  // the depth in m_region holds the clear value
  PixelBox m_written;         // around every box a pass has drawn in
  PixelBox m_lastPass;        // the box of the last pass
  RenderFrame* m_outer;
};

// The clears of region rendering: before the stencil mask is drawn, and
// before each pass. Outside a layer rendering they clear whole buffers.
void ClearStencilForMask();
void ClearDepthForPass();

}  // namespace quorl::detail
