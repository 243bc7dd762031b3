// The sample design of `quorl demo`: a garment front panel that uses every
// part of the drawing model.
#pragma once

#include <quorl/design/Design.h>

#include <string>
#include <vector>

namespace quorl::cli {

// Colours of the sample's plain dyes and of its paper, for whoever checks
// a rendering of it.
constexpr COLORREF kPocketNavy = RGB(38, 60, 120);
constexpr COLORREF kButtonBrown = RGB(96, 58, 36);
constexpr COLORREF kPlacketCream = RGB(236, 226, 200);
constexpr COLORREF kLabelBlue = RGB(20, 50, 140);

// Builds the sample into an empty design. The pattern images are painted
// and written as BMP files into patternDir, then loaded back; their OpenGL
// images are prepared in the current OpenGL context, which the caller
// provides. `made` receives one line per thing made. False, with the
// reason, when a pattern cannot be written or loaded.
bool BuildSample(quorl::Design& design, const std::string& patternDir,
                 std::vector<std::string>& made, std::string& error);

}  // namespace quorl::cli
