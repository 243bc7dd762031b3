// Pattern export: a design's layers as true-scale vector files for
// plotters, copy shops and home printers (SVG, PDF, tiled PDF) and as DXF
// for cutting tables and CAD programs.
#pragma once

#include <quorl/design/Design.h>
#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <optional>
#include <string>
#include <vector>

class LLayer;

namespace quorl {

// The kind of file an export writes.
enum class ExportFormat {
  kSvg,        // one page: the drawing's extent plus the margin
  kPdf,        // the same page, or sheets of a printer when tiled
  kDxfPieces,  // the cutting-table layout: one block per piece
  kDxfCurves,  // every curve as a line, an arc or a spline
};

// What fills a region in SVG and PDF.
enum class ExportFill {
  kNone,     // outlines only
  kColour,   // the first dye's plain colour
  kPattern,  // the first dye's pattern image where it has one, else its colour
};

// A printer's sheet, in millimetres, portrait or landscape as given.
struct SheetSize {
  double widthMm = 0;   // across the sheet
  double heightMm = 0;  // down the sheet
};

constexpr SheetSize kSheetA4{210.0, 297.0};      // ISO A4, portrait
constexpr SheetSize kSheetLetter{215.9, 279.4};  // US Letter, portrait

// How an export lays out and fills the drawing.
struct ExportOptions {
  ExportFormat format = ExportFormat::kSvg;  // the kind of file
  // Millimetres per drawing unit; without it the design's own unit
  // (ExportDesign) or kDefaultMillimetresPerUnit (ExportLayers).
  std::optional<double> mmPerUnit;
  ExportFill fill = ExportFill::kNone;
  // Blank paper around the drawing on an untiled page, in millimetres.
  double marginMm = 10.0;
  // PDF only: tile the drawing over sheets of this size.
  std::optional<SheetSize> tile;
  // DXF pieces: the greatest distance of a flattened outline from its
  // curves, in millimetres.
  double toleranceMm = 0.1;
};

// Tiled printing, in millimetres: what a home printer leaves unprinted at
// every edge of a sheet, and how far neighbouring sheets repeat the drawing
// so that they can be taped over each other.
constexpr double kTileMarginMm = 10.0;
constexpr double kTileOverlapMm = 10.0;
// The printer check on the first sheet of a tiled PDF.
constexpr double kTestSquareMm = 100.0;

// The export of the layers (null entries are skipped) as the bytes of the
// file; false with a reason when the options are unusable or the file
// cannot be made. The layers are read, never changed, except that regions
// due for a rebuild are rebuilt.
QUORL_API bool ExportLayers(const std::vector<LLayer*>& layers, const ExportOptions& options,
                            std::vector<BYTE>& bytes, std::string& error);

// The same written at path through quorl::ReplaceWholeFile, so a failed
// export leaves what was there before.
QUORL_API bool ExportLayersToFile(const std::vector<LLayer*>& layers, const ExportOptions& options,
                                  const char* path, std::string& error);

// The design's layers at the design's unit (unless the options name one)
// written at path as ExportLayersToFile writes them. The background layer,
// which only cuts in rendering, is not exported.
QUORL_API bool ExportDesign(Design& design, const ExportOptions& options, const char* path,
                            std::string& error);

}  // namespace quorl
