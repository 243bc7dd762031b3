// SVG and PDF pages through cairo's SVG and PDF surfaces: one page of the
// drawing's extent plus the margin, or a tiled PDF of printer sheets with
// an overview and a test square first.
#include <quorl/pattern_export/vector_pages_p.h>

#include <quorl/pattern_export/vector_draw_p.h>

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorl::detail {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// The largest page side PDF readers take (200 inches).
constexpr double kMaxPdfSideMm = 5080.0;
// Tiled sheets: the labels' size, the alignment marks' arm, and the room
// the first sheet keeps for its title above the test square.
constexpr double kLabelMm = 4.0;
constexpr double kMarkArmMm = 4.0;
constexpr double kTitleRoomMm = 12.0;
// More sheets than this is a drawing at the wrong unit, not a print job.
constexpr int kMaxSheets = 1000;
constexpr double kDash[] = {2.0, 1.5};

// Maps millimetres of content (the drawing's extent scaled, from its
// top-left corner) to drawing units.
void map_content_to_drawing(cairo_t* cr, const Scene& scene) {
  cairo_scale(cr, scene.mmPerUnit, scene.mmPerUnit);
  cairo_translate(cr, -scene.extent.left, -scene.extent.top);
}

// The bookmarks of a PDF page: one per layer, named after it, so that a
// reader lists the layers.
void add_layer_outline(cairo_surface_t* pdf, const Scene& scene, int page) {
  const std::string link = "page=" + std::to_string(page);
  for (const SceneLayer& layer : scene.layers)
    cairo_pdf_surface_add_outline(pdf, CAIRO_PDF_OUTLINE_ROOT, layer.name.c_str(), link.c_str(),
                                  CAIRO_PDF_OUTLINE_FLAG_OPEN);
}

std::string format_mm(double mm) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", mm);
  return text;
}

// How the content falls on sheets: printable areas that repeat the
// overlap along every shared edge.
struct TileLayout {
  double sheetW = 0, sheetH = 0;
  double printW = 0, printH = 0;
  int rows = 1, columns = 1;
};

double sheets_for(double content, double printable, double step) {
  if (content <= printable) return 1;
  return std::ceil((content - printable) / step - 1e-9) + 1;
}

bool layout_tiles(const SheetSize& sheet, double contentW, double contentH, TileLayout& layout,
                  std::string& error) {
  layout.sheetW = sheet.widthMm;
  layout.sheetH = sheet.heightMm;
  layout.printW = sheet.widthMm - 2 * kTileMarginMm;
  layout.printH = sheet.heightMm - 2 * kTileMarginMm;
  // The printable area must hold the test square with its title.
  if (!(std::min(layout.printW, layout.printH - kTitleRoomMm) >= kTestSquareMm)) {
    error = "a sheet of " + format_mm(sheet.widthMm) + " x " + format_mm(sheet.heightMm) +
            " mm is too small: after its " + format_mm(kTileMarginMm) +
            " mm margins it must hold the " + format_mm(kTestSquareMm) + " mm test square";
    return false;
  }
  const double columns = sheets_for(contentW, layout.printW, layout.printW - kTileOverlapMm);
  const double rows = sheets_for(contentH, layout.printH, layout.printH - kTileOverlapMm);
  if (!(rows * columns <= kMaxSheets)) {
    error = "the drawing would need " + format_mm(rows) + " x " + format_mm(columns) +
            " sheets, more than " + std::to_string(kMaxSheets) + "; check the unit";
    return false;
  }
  layout.columns = static_cast<int>(columns);
  layout.rows = static_cast<int>(rows);
  return true;
}

double step_x(const TileLayout& t) { return t.printW - kTileOverlapMm; }
double step_y(const TileLayout& t) { return t.printH - kTileOverlapMm; }

void stroke_cross(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x - kMarkArmMm, y);
  cairo_line_to(cr, x + kMarkArmMm, y);
  cairo_move_to(cr, x, y - kMarkArmMm);
  cairo_line_to(cr, x, y + kMarkArmMm);
  cairo_stroke(cr);
  cairo_arc(cr, x, y, kMarkArmMm / 2, 0, 2 * 3.14159265358979323846);
  cairo_stroke(cr);
}

// The alignment marks, in content millimetres: the edges of every overlap
// band dashed, and a cross in a circle at its middle for every sheet
// beside it. Each mark falls on both sheets that share the band, so laying
// one over the other puts the marks on top of each other.
void draw_alignment_marks(cairo_t* cr, const TileLayout& t) {
  const double totalW = (t.columns - 1) * step_x(t) + t.printW;
  const double totalH = (t.rows - 1) * step_y(t) + t.printH;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kMarkWidthMm);
  for (int j = 1; j < t.columns; ++j) {
    const double band = j * step_x(t);
    cairo_set_dash(cr, kDash, 2, 0);
    for (const double x : {band, band + kTileOverlapMm}) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x, totalH);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < t.rows; ++i)
      stroke_cross(cr, band + kTileOverlapMm / 2, i * step_y(t) + t.printH / 2);
  }
  for (int i = 1; i < t.rows; ++i) {
    const double band = i * step_y(t);
    cairo_set_dash(cr, kDash, 2, 0);
    for (const double y : {band, band + kTileOverlapMm}) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, totalW, y);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int j = 0; j < t.columns; ++j)
      stroke_cross(cr, j * step_x(t) + t.printW / 2, band + kTileOverlapMm / 2);
  }
}

// The first sheet: the labelled test square and a map of the sheets.
void draw_overview(cairo_t* cr, const Scene& scene, const ExportOptions& options,
                   const TileLayout& t) {
  const double m = kTileMarginMm;
  cairo_set_source_rgb(cr, 0, 0, 0);
  DrawLabel(cr,
            "Print at 100 % (no fitting to the page). The square must measure " +
                format_mm(kTestSquareMm) + " mm x " + format_mm(kTestSquareMm) + " mm.",
            m, m + kLabelMm, kLabelMm * 0.8);
  const double squareTop = m + kTitleRoomMm;
  cairo_set_line_width(cr, kOutlineWidthMm);
  cairo_rectangle(cr, m, squareTop, kTestSquareMm, kTestSquareMm);
  cairo_stroke(cr);
  DrawLabel(cr, "Test square " + format_mm(kTestSquareMm) + " mm", m + 3, squareTop + 3 + kLabelMm,
            kLabelMm);
  DrawLabel(cr, format_mm(kTestSquareMm) + " mm", m + kTestSquareMm / 2 - 2 * kLabelMm,
            squareTop + kTestSquareMm - 3, kLabelMm);

  // The map: every sheet's printable area over the drawing, scaled down
  // into what is left below the square.
  const double top = squareTop + kTestSquareMm + kTitleRoomMm;
  const double availW = t.printW, availH = t.sheetH - m - top;
  const double totalW = (t.columns - 1) * step_x(t) + t.printW;
  const double totalH = (t.rows - 1) * step_y(t) + t.printH;
  if (availH <= 0) return;
  const double s = std::min(availW / totalW, availH / totalH);
  DrawLabel(cr,
            std::to_string(t.rows) + " rows x " + std::to_string(t.columns) +
                " columns of sheets, " + std::to_string(t.rows * t.columns) +
                " pages after this one",
            m, top - kLabelMm, kLabelMm * 0.8);
  cairo_save(cr);
  cairo_translate(cr, m, top);
  cairo_scale(cr, s, s);
  cairo_save(cr);
  map_content_to_drawing(cr, scene);
  DrawScene(cr, scene, options);
  cairo_restore(cr);
  cairo_set_line_width(cr, kMarkWidthMm / s);
  for (int i = 0; i < t.rows; ++i)
    for (int j = 0; j < t.columns; ++j) {
      cairo_set_source_rgb(cr, 0.1, 0.3, 0.8);
      cairo_rectangle(cr, j * step_x(t), i * step_y(t), t.printW, t.printH);
      cairo_stroke(cr);
      DrawLabel(cr, std::to_string(i + 1) + "," + std::to_string(j + 1), j * step_x(t) + 2 / s,
                i * step_y(t) + (2 + kLabelMm) / s, kLabelMm / s);
    }
  cairo_restore(cr);
}

void draw_tile(cairo_t* cr, const Scene& scene, const ExportOptions& options, const TileLayout& t,
               int row, int column, int page, int pages) {
  const double m = kTileMarginMm;
  cairo_set_source_rgb(cr, 0, 0, 0);
  DrawLabel(cr,
            "Row " + std::to_string(row + 1) + " of " + std::to_string(t.rows) + ", column " +
                std::to_string(column + 1) + " of " + std::to_string(t.columns) + "   (page " +
                std::to_string(page) + " of " + std::to_string(pages) + ")",
            m, m - 3, kLabelMm * 0.8);
  cairo_save(cr);
  cairo_rectangle(cr, m, m, t.printW, t.printH);
  cairo_clip(cr);
  cairo_translate(cr, m - column * step_x(t), m - row * step_y(t));
  cairo_save(cr);
  map_content_to_drawing(cr, scene);
  DrawScene(cr, scene, options);
  cairo_restore(cr);
  draw_alignment_marks(cr, t);
  cairo_restore(cr);
}

}  // namespace

bool ExportVectorPage(const Scene& scene, const ExportOptions& options, std::vector<BYTE>& bytes,
                      std::string& error) {
  const double widthMm = scene.extent.Width() * scene.mmPerUnit + 2 * options.marginMm;
  const double heightMm = scene.extent.Height() * scene.mmPerUnit + 2 * options.marginMm;
  const bool pdf = options.format == ExportFormat::kPdf;
  if (!std::isfinite(widthMm) || !std::isfinite(heightMm))
    return error = "the page would be larger than any number: check the unit", false;
  if (pdf && std::max(widthMm, heightMm) > kMaxPdfSideMm) {
    error = "the page would be " + format_mm(widthMm) + " x " + format_mm(heightMm) +
            " mm, more than PDF allows (" + format_mm(kMaxPdfSideMm) + " mm); tile it over sheets";
    return false;
  }
  SurfacePtr surface(
      pdf ? cairo_pdf_surface_create_for_stream(AppendToBytes, &bytes, widthMm * kPointsPerMm,
                                                heightMm * kPointsPerMm)
          : cairo_svg_surface_create_for_stream(AppendToBytes, &bytes, widthMm, heightMm));
  // In SVG the page's user unit is the millimetre; in PDF the point.
  if (!pdf) cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
  {
    ContextPtr cr(cairo_create(surface.get()));
    if (pdf) cairo_scale(cr.get(), kPointsPerMm, kPointsPerMm);
    cairo_translate(cr.get(), options.marginMm, options.marginMm);
    map_content_to_drawing(cr.get(), scene);
    DrawScene(cr.get(), scene, options);
  }
  if (pdf) add_layer_outline(surface.get(), scene, 1);
  return FinishSurface(surface.get(), error);
}

bool ExportTiledPdf(const Scene& scene, const ExportOptions& options, std::vector<BYTE>& bytes,
                    std::string& error) {
  TileLayout t;
  if (!layout_tiles(*options.tile, scene.extent.Width() * scene.mmPerUnit,
                    scene.extent.Height() * scene.mmPerUnit, t, error))
    return false;
  SurfacePtr surface(cairo_pdf_surface_create_for_stream(
      AppendToBytes, &bytes, t.sheetW * kPointsPerMm, t.sheetH * kPointsPerMm));
  {
    ContextPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), kPointsPerMm, kPointsPerMm);
    draw_overview(cr.get(), scene, options, t);
    cairo_show_page(cr.get());
    const int pages = 1 + t.rows * t.columns;
    int page = 2;
    for (int i = 0; i < t.rows; ++i)
      for (int j = 0; j < t.columns; ++j, ++page) {
        draw_tile(cr.get(), scene, options, t, i, j, page, pages);
        cairo_show_page(cr.get());
      }
  }
  add_layer_outline(surface.get(), scene, 1);
  return FinishSurface(surface.get(), error);
}

}  // namespace quorl::detail
