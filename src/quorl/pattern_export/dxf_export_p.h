// The two DXF exports: pieces for cutting tables, every curve for CAD.
#pragma once

#include <quorl/pattern_export/pattern_export.h>

#include <quorl/pattern_export/pattern_scene_p.h>

#include <string>

namespace quorl::detail {

// The cutting-room layout garment CAD programs exchange: each piece a
// block named after it, holding its boundary (layer 1) as a closed
// polyline flattened to the tolerance and its name as piece text, the
// free curves inside it as internal lines (layer 8) and the text blocks
// inside it as annotation (layer 15); every block inserted at its place.
// Curves and text outside every piece stay in model space on a layer
// named after their own.
std::string DxfPieces(const Scene& scene, const ExportOptions& options);

// Every curve of every layer as a line, an arc or a cubic spline, and
// every text block, each on a layer named after its own.
std::string DxfCurves(const Scene& scene);

}  // namespace quorl::detail
