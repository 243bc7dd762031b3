// The SVG and PDF files of an export, through cairo's surfaces.
#pragma once

#include <quorl/pattern_export/pattern_export.h>

#include <quorl/pattern_export/pattern_scene_p.h>

#include <string>
#include <vector>

namespace quorl::detail {

// One page: the drawing's extent plus the margin on every side, sized in
// millimetres, the drawing at true scale (SVG or PDF by the options).
bool ExportVectorPage(const Scene& scene, const ExportOptions& options, std::vector<BYTE>& bytes,
                      std::string& error);

// A PDF of printer sheets (options.tile): first the overview with the
// test square and the map of the sheets, then one sheet per row and
// column, each labelled with its row and column, the drawing at true scale
// inside the sheet's margins, neighbours overlapping with alignment marks.
bool ExportTiledPdf(const Scene& scene, const ExportOptions& options, std::vector<BYTE>& bytes,
                    std::string& error);

}  // namespace quorl::detail
