// Drawing an export's scene with cairo, shared by the single page and the
// sheets of a tiled PDF: each layer one group, its pieces as true path
// segments (filled as asked, outlined), its free curves as strokes and its
// text blocks as text in their face and size.
#pragma once

#include <quorl/pattern_export/pattern_export.h>

#include <quorl/pattern_export/pattern_scene_p.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace quorl::detail {

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using ContextPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoDeleter>;

// Line widths on paper, in millimetres.
constexpr double kOutlineWidthMm = 0.3;
constexpr double kMarkWidthMm = 0.2;

// Draws the scene in cr's current user space, which must map drawing
// units to the page (mmPerUnit millimetres each).
void DrawScene(cairo_t* cr, const Scene& scene, const ExportOptions& options);

// A cairo stream that appends to a byte vector.
cairo_status_t AppendToBytes(void* closure, const unsigned char* data, unsigned int length);

// Draws UTF-8 text with its baseline's start at (x, y), in a sans face of
// the given size, in user units.
void DrawLabel(cairo_t* cr, const std::string& text, double x, double y, double size);

// Finishes the surface and reports its status; destroys nothing.
bool FinishSurface(cairo_surface_t* surface, std::string& error);

}  // namespace quorl::detail
