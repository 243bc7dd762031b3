// Pixel boxes of drawing-space geometry, and the depth bookkeeping of one
// layer rendering.
#include <quorl/gl/render_frame_p.h>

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
                   &wz) != GL_TRUE ||
        !std::isfinite(wx) || !std::isfinite(wy))
      // A corner that cannot be placed may lie anywhere.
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

RenderFrame::~RenderFrame() {
  t_frame = m_outer;
  if (m_written.Empty()) return;
  // m_written less m_lastPass: the bands below and above the last pass's
  // box, and the parts left and right of it between them.
  const PixelBox& w = m_written;
  const PixelBox& l = m_lastPass;
  const int midY0 = std::max(w.y0, l.y0), midY1 = std::min(w.y1, l.y1);
  const PixelBox bands[4] = {{w.x0, w.y0, w.x1, std::min(w.y1, l.y0)},
                             {w.x0, std::max(w.y0, l.y1), w.x1, w.y1},
                             {w.x0, midY0, std::min(w.x1, l.x0), midY1},
                             {std::max(w.x0, l.x1), midY0, w.x1, midY1}};
  glEnable(GL_SCISSOR_TEST);
  for (const PixelBox& band : bands) {
    if (band.Empty()) continue;
    set_scissor(band);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

RenderFrame* RenderFrame::Active() { return t_frame; }

void RenderFrame::BeginRegion(const PixelBox& box, bool drawsPasses) {
  m_region = box;
  m_drawsPasses = drawsPasses;
  m_depthClean = false;
  glEnable(GL_SCISSOR_TEST);
  set_scissor(box);
}

void RenderFrame::EndRegion() { glDisable(GL_SCISSOR_TEST); }

void ClearStencilForMask() {
  RenderFrame* frame = RenderFrame::Active();
  if (!frame) {
    glClear(GL_STENCIL_BUFFER_BIT);
    return;
  }
  // Drawing the mask writes no depth, so the first pass's depth clear can
  // come now, in the same clear; not for a region that draws no pass,
  // whose box may hold the last pass's depth.
  if (frame->m_drawsPasses) {
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame->m_depthClean = true;
  } else {
    glClear(GL_STENCIL_BUFFER_BIT);
  }
}

void ClearDepthForPass() {
  RenderFrame* frame = RenderFrame::Active();
  if (!frame) {
    glClear(GL_DEPTH_BUFFER_BIT);
    return;
  }
  if (!frame->m_depthClean) glClear(GL_DEPTH_BUFFER_BIT);
  frame->m_depthClean = false;  // the pass draws now
  frame->m_written.Unite(frame->m_region);
  frame->m_lastPass = frame->m_region;
}

}  // namespace quorl::detail
