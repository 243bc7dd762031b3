// Shaded rendering of designs into PNG files through the library's tiled
// rendering: the layers are rendered with OpenGL over a white page, tile
// by tile, and the finished rows are streamed into the PNG.
#pragma once

#include <quorl/design/Design.h>

#include <quorl/geometry/LRect.h>

#include <functional>
#include <optional>
#include <string>

namespace quorl::cli {

constexpr int kMaxPictureSide = 32768;
// Pictures are rendered in tiles of at most this size: the memory of a
// rendering is bounded by the tile (and one band of tile rows), not by
// the picture.
constexpr int kTileWidth = 2048, kTileHeight = 512;

struct RenderOptions {
  int width = 800, height = 600;  // pixels
  // Pixels per drawing unit; without it the drawing is fitted to the picture.
  std::optional<double> scale;
  // The drawing point at the picture's top-left corner, in whole drawing
  // units; without it the drawing is centred.
  std::optional<CPoint> origin;
  bool curves = false;  // draw the curves over the regions
  bool regions = true;  // shade the regions
};

// The tile a picture of these options is rendered in: the screen size the
// session is opened for.
SIZE TileFor(const RenderOptions& options);

// Told the fraction of the picture rendered, from 0 to 1.
using RenderProgressFn = std::function<void(double done)>;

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
// the session's contexts, which must be open for TileFor(options). The
// PNG takes the path's name only once it is complete.
bool RenderToPng(quorl::Design& design, const RenderOptions& options, const std::string& path,
                 std::string& error, const RenderProgressFn& progress = {});

}  // namespace quorl::cli
