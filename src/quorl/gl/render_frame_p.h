// The frame of one layer rendering, as region rendering sees it. Between
// the layer renderer's full depth clear and the end of its regions only
// the renderer writes the depth and stencil buffers, so a region needs to
// clear and draw only the pixels it can reach: a scissor box around it.
// The frame remembers where the last region left depth values, so that
// the depth buffer holds, for each pass and for the curves drawn after the
// regions, exactly what full clears would have left.
#pragma once

#include <quorl/platform/gl.h>

namespace quorl::detail {

// Window pixels x0 <= x < x1, y0 <= y < y1 (OpenGL's window coordinates,
// y up).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(const PixelBox& b) const {
    return b.Empty() || (x0 <= b.x0 && y0 <= b.y0 && b.x1 <= x1 && b.y1 <= y1);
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
  ~RenderFrame();
  RenderFrame(const RenderFrame&) = delete;
  RenderFrame& operator=(const RenderFrame&) = delete;

  // The frame being rendered on this thread, or null outside layer
  // rendering (then regions clear the whole buffers).
  static RenderFrame* Active();

  // Clears the depth buffer as a full clear would for drawing confined to
  // box: box itself and where the previous region left depth values.
  // Leaves the scissor box at box.
  void ClearDepthFor(const PixelBox& box);

 private:
  PixelBox m_depthWritten;  // outside it the depth buffer holds the clear value
  RenderFrame* m_outer;
};

}  // namespace quorl::detail
