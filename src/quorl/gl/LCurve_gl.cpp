// LCurve: its finished appearance in the shaded picture, an OpenGL line
// strip along the curve.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/curve_p.h>
#include <quorl/platform/gl.h>

#include <algorithm>
#include <cmath>

using quorl::detail::kStyleArc;
using quorl::detail::kStyleLine;

namespace {

// Every curve lies in this plane of the OpenGL scene.
constexpr double kCurvePlaneZ = 8000.0;
// The Bezier strip steps by this parameter increment.
constexpr double kBezierStripStep = 0.1;
// An arc's strip has a vertex at least every this many radians of sweep.
constexpr double kArcStripStep = 3.141592653589793 / 36;

void GlVertex(const LPoint& p) { glVertex3d(p.x, -p.y, kCurvePlaneZ); }

}  // namespace

void LCurve::DrawOpenGL() const {
  if (m_dAlpha == 1.0 || !quorl::detail::Placeable(*this) || !std::isfinite(m_dAlpha) ||
      !std::isfinite(m_dWidth))
    return;
  glLineWidth(static_cast<GLfloat>(m_dWidth));
  glLineStipple(m_nStippleFactor, m_wStipple);
  glColor4f(GetRValue(m_crColor) / 255.0f, GetGValue(m_crColor) / 255.0f,
            GetBValue(m_crColor) / 255.0f, static_cast<GLfloat>(m_dAlpha));
  glBegin(GL_LINE_STRIP);
  const LArc arc = m_nStyle == kStyleArc ? quorl::detail::CurveArc(*this) : LArc();
  if (m_nStyle == kStyleLine || (m_nStyle == kStyleArc && quorl::detail::IsDegenerate(arc))) {
    GlVertex(*m_pStart);
    GlVertex(*m_pEnd);
  } else if (m_nStyle == kStyleArc) {
    // The drawn arc as a strip of points along it.
    const double sweep = std::fabs(quorl::detail::ArcSweep(arc));
    // An arc far out may have no sweep that is a number: two pieces.
    const int pieces = std::max(2, quorl::detail::TruncToLong(std::ceil(sweep / kArcStripStep)));
    for (int i = 0; i < pieces; ++i) GlVertex(GetPt(static_cast<double>(i) / pieces));
    GlVertex(*m_pEnd);
  } else {
    const LBezier bezier(*m_pStart, *m_pStart + m_szStartOffset, *m_pEnd + m_szEndOffset, *m_pEnd);
    for (double t = 0; t <= 1.0; t += kBezierStripStep) GlVertex(bezier.GetPt(t));
  }
  glEnd();
}
