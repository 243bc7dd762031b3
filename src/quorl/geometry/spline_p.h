// Internals shared by the spline's source files.
#pragma once

namespace quorl::detail {

// How far a point may lie from a span and still count as on the spline.
constexpr double kOnSplineTol = 3.0;

}  // namespace quorl::detail
