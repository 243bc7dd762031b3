// The editor's view: pixels per drawing unit and the drawing's origin in
// the window.
#include "editor_view.h"

#include <algorithm>
#include <cmath>

namespace quorl::edit {
namespace {

constexpr double kFitMargin = 0.06;  // of the window on every side
// Window extent of the isotropic mapping: the scale is carried as the
// ratio of the viewport extent to this, so it keeps four decimals.
constexpr int kMapUnits = 10000;

}  // namespace

LPoint EditorView::ToDrawing(double x, double y) const {
  return LPoint((x - m_originX) / m_scale, (y - m_originY) / m_scale, 0);
}

LPoint EditorView::ToWindow(const LPoint& p) const {
  return LPoint(p.x * m_scale + m_originX, p.y * m_scale + m_originY, 0);
}

void EditorView::PanBy(double dx, double dy) {
  m_originX += dx;
  m_originY += dy;
  Settle();
}

void EditorView::ZoomAbout(double x, double y, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const LPoint fixed = ToDrawing(x, y);
  m_scale = std::clamp(m_scale * factor, kMinScale, kMaxScale);
  m_originX = x - fixed.x * m_scale;
  m_originY = y - fixed.y * m_scale;
  Settle();
}

void EditorView::Fit(const LRect& box, int width, int height) {
  const double w = box.right - box.left, h = box.bottom - box.top;
  if (w > 0 && h > 0)
    m_scale =
        std::clamp(std::min(width / w, height / h) * (1 - 2 * kFitMargin), kMinScale, kMaxScale);
  m_originX = width / 2.0 - (box.left + box.right) / 2 * m_scale;
  m_originY = height / 2.0 - (box.top + box.bottom) / 2 * m_scale;
  Settle();
}

void EditorView::Settle() {
  m_scale = std::max(std::round(m_scale * kMapUnits), 1.0) / kMapUnits;
  m_originX = std::round(m_originX);
  m_originY = std::round(m_originY);
}

void EditorView::ApplyTo(HDC hdc) const {
  SetMapMode(hdc, MM_ISOTROPIC);
  const int extent = static_cast<int>(std::lround(m_scale * kMapUnits));
  const int ox = static_cast<int>(m_originX), oy = static_cast<int>(m_originY);
  SetWindowExtEx(hdc, kMapUnits, kMapUnits, nullptr);
  SetViewportExtEx(hdc, extent, extent, nullptr);
  SetWindowOrgEx(hdc, 0, 0, nullptr);
  SetViewportOrgEx(hdc, ox, oy, nullptr);
}

}  // namespace quorl::edit
