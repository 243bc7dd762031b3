// Pixel boxes of drawing-space geometry, and the depth bookkeeping of one
// layer rendering.
#include "render_frame_p.h"

#include <algorithm>
#include <cmath>

namespace quorl::detail {

namespace {

thread_local RenderFrame* t_frame = nullptr;

void set_scissor(const PixelBox& b) { glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0); }

}  // namespace

void VertexBox::Add(double x, double y, double z) {
  if (Empty()) {
    x0 = x1 = x;
    y0 = y1 = y;
    z0 = z1 = z;
    return;
  }
  x0 = std::min(x0, x), x1 = std::max(x1, x);
  y0 = std::min(y0, y), y1 = std::max(y1, y);
  z0 = std::min(z0, z), z1 = std::max(z1, z);
}

void VertexBox::Intersect(const VertexBox& b) {
  if (Empty()) return;
  if (b.Empty()) {
    *this = VertexBox();
    return;
  }
  x0 = std::max(x0, b.x0), x1 = std::min(x1, b.x1);
  y0 = std::max(y0, b.y0), y1 = std::min(y1, b.y1);
  z0 = std::min(z0, b.z0), z1 = std::max(z1, b.z1);
  if (x1 < x0 || y1 < y0) *this = VertexBox();
}

PixelBox DevicePixels(const VertexBox& box) {
  if (box.Empty()) return {};
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  double wx0 = HUGE_VAL, wy0 = HUGE_VAL, wx1 = -HUGE_VAL, wy1 = -HUGE_VAL;
  for (int corner = 0; corner < 8; ++corner) {
    GLdouble wx, wy, wz;
    if (gluProject(corner & 1 ? box.x1 : box.x0, corner & 2 ? box.y1 : box.y0,
                   corner & 4 ? box.z1 : box.z0, modelview, projection, viewport, &wx, &wy,
                   &wz) != GL_TRUE)
      return {viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
    wx0 = std::min(wx0, wx), wx1 = std::max(wx1, wx);
    wy0 = std::min(wy0, wy), wy1 = std::max(wy1, wy);
  }
  // A pixel is covered when its centre is; one more on each side leaves
  // room for rounding in the rasteriser.
  const auto clampTo = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
  };
  const int vx0 = viewport[0], vy0 = viewport[1];
  const int vx1 = viewport[0] + viewport[2], vy1 = viewport[1] + viewport[3];
  PixelBox b{clampTo(std::floor(wx0) - 1, vx0, vx1), clampTo(std::floor(wy0) - 1, vy0, vy1),
             clampTo(std::ceil(wx1) + 1, vx0, vx1), clampTo(std::ceil(wy1) + 1, vy0, vy1)};
  if (b.Empty()) return {};
  return b;
}

RenderFrame::RenderFrame() : m_outer(t_frame) { t_frame = this; }

RenderFrame::~RenderFrame() { t_frame = m_outer; }

RenderFrame* RenderFrame::Active() { return t_frame; }

void RenderFrame::ClearDepthFor(const PixelBox& box) {
  if (!box.Contains(m_depthWritten)) {
    set_scissor(m_depthWritten);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  set_scissor(box);
  glClear(GL_DEPTH_BUFFER_BIT);
  m_depthWritten = box;
}

}  // namespace quorl::detail
