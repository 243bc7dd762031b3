// The demo's fabric patterns: painted on a memory device context and
// written as 24-bit BMP files, which the demo then loads like any image a
// user would pick.
#pragma once

#include <string>

namespace quorl::cli {

enum class Pattern {
  kPlaid,  // 64 x 64 tartan of crossing bands
  kDots,   // 32 x 32 navy dots on white (white is the key colour)
  kFolds,  // 64 x 64 grey bands darker and lighter than mid grey (a shading mask)
};

// Paints the pattern and writes it at path; false, with the reason, when
// the file cannot be written.
bool WritePatternBmp(Pattern pattern, const std::string& path, std::string& error);

}  // namespace quorl::cli
