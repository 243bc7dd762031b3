// Shaded rendering of designs into PNG files through the library's
// memory-context path: the layers are rendered with OpenGL over a white
// GDI picture on a memory device context, which is then saved.
#pragma once

#include <quorl/design/Design.h>

#include <quorl/geometry/LRect.h>

#include <optional>
#include <string>

namespace quorl::cli {

constexpr int kMaxPictureSide = 8192;

struct RenderOptions {
  int width = 800, height = 600;  // pixels
  // Pixels per drawing unit; without it the drawing is fitted to the picture.
  std::optional<double> scale;
  // The drawing point at the picture's top-left corner, in whole drawing
  // units; without it the drawing is centred.
  std::optional<CPoint> origin;
  bool curves = false;   // draw the curves over the regions
  bool regions = true;   // shade the regions
};

// The module's OpenGL contexts for pictures of one size: the "screen" is
// the picture's size, the contexts live on a memory device context, no
// window is involved. One session serves any number of renderings.
class GlSession {
 public:
  GlSession() = default;
  ~GlSession();
  GlSession(const GlSession&) = delete;
  GlSession& operator=(const GlSession&) = delete;
  // False (the library tells why) when no OpenGL context can be had.
  bool Open(int width, int height);

 private:
  HDC m_dc = nullptr;
  bool m_open = false;
};

// The box of everything the design draws: its layers' points and text
// blocks (the background layer only cuts). Empty when there is nothing.
LRect DrawingBounds(quorl::Design& design);

// Renders the design (told to the module first) into a PNG at path with
// the session's contexts, which must be open for width x height.
bool RenderToPng(quorl::Design& design, const RenderOptions& options, const std::string& path,
                 std::string& error);

}  // namespace quorl::cli
