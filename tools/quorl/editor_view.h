// The editor's view of the drawing: how many pixels a drawing unit spans
// and where the drawing's origin lies in the window. Pan, zoom about a
// pixel, fit a box, and the device context mapping that the library's
// overlay drawing goes through.
#pragma once

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/platform/gdi.h>

namespace quorl::edit {

class EditorView {
 public:
  // Limits of the zoom; both whole in the ten-thousandths the mapping keeps.
  static constexpr double kMinScale = 0.02, kMaxScale = 256;

  double scale() const { return m_scale; }
  // The window pixel (from its top-left corner) of the drawing's origin,
  // always a whole pixel; the scale is kept to what the mapping of ApplyTo
  // carries exactly, so the overlay, the shaded picture and the cursor
  // agree to the pixel.
  double originX() const { return m_originX; }
  double originY() const { return m_originY; }

  LPoint ToDrawing(double x, double y) const;
  // The window pixel of a drawing point, unrounded.
  LPoint ToWindow(const LPoint& p) const;
  // A distance of `pixels` on the screen in drawing units.
  double Span(double pixels) const { return pixels / m_scale; }

  void PanBy(double dx, double dy);
  // Multiplies the scale (kept within kMinScale..kMaxScale) so that the
  // drawing point under pixel (x, y) stays there.
  void ZoomAbout(double x, double y, double factor);
  // The box centred in a width x height window with a margin around it;
  // an empty box keeps the scale and centres its corner.
  void Fit(const LRect& box, int width, int height);

  // Maps hdc so that whole drawing units go to window pixels as this view
  // shows them (isotropic, the drawing's y downwards); the library's
  // overlay drawing then lands where the view shows the drawing.
  void ApplyTo(HDC hdc) const;

 private:
  void Settle();

  double m_scale = 1;
  double m_originX = 0, m_originY = 0;
};

}  // namespace quorl::edit
