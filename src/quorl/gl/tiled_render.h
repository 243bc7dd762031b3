// Rendering layers into a picture of any size, tile by tile through the
// memory context, with the finished rows handed on band by band: for
// printing and for exporting pictures far larger than the screen.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <functional>

class LLayer;

namespace quorl {

// The picture the layers are rendered into and where they land in it.
struct TiledPicture {
  int width = 0;       // pixels across
  int height = 0;      // pixels down
  double scale = 1;    // pixels per drawing unit
  POINT origin{0, 0};  // the drawing point (whole units) at the top-left pixel
  UINT flags = 3;      // LLayer::DrawOpenGL's: 2 the regions, 1 the curves
  COLORREF background = RGB(255, 255, 255);  // the page under the layers
};

// Takes rows y ... y + count - 1 of the picture, finished, top row first:
// row i at bits + i * stride, width pixels of 4 bytes B, G, R, X. False
// stops the rendering.
using PictureRows = std::function<bool(const BYTE* bits, int stride, int y, int count)>;
// Told after each tile: tiles done and tiles in all. False stops the
// rendering.
using RenderProgress = std::function<bool(int done, int total)>;

// Renders the layers, in order, each composed over the ones before it as
// LLayer::DrawOpenGL composes over a device context, text blocks included,
// in tiles of the screen's size (SetScreenSize) through the memory context
// that OpenGLInit made: every tile is the same picture as one rendering
// of the whole would be where the screen is that large. Rows reach rows
// in bands of one tile row, in order. False when the picture is empty,
// no memory context is there, a tile cannot be made, or rows or progress
// asked to stop.
QUORL_API bool RenderTiled(LLayer* const* layers, int count, const TiledPicture& picture,
                           const PictureRows& rows, const RenderProgress& progress = {});

}  // namespace quorl
