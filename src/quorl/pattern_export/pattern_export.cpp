// ExportLayers: checks the options, gathers the layers and hands them to
// the format's writer.
#include <quorl/pattern_export/pattern_export.h>

#include <quorl/pattern_export/dxf_export_p.h>
#include <quorl/pattern_export/pattern_scene_p.h>
#include <quorl/pattern_export/vector_pages_p.h>

#include <quorl/platform/whole_file.h>

#include <cmath>
#include <new>

namespace quorl {
namespace {

// Takes an export from options to bytes, and from there to a file. ExportDesign fills in the unit
// and collects the layers, ExportLayersToFile adds the writing, and both rest on ExportLayers,
// which checks the options, gathers the scene and picks the writer by format. Failure is reported
// as false with a reason in error.
bool positive(double v) { return std::isfinite(v) && v > 0; }

bool check_options(const ExportOptions& options, std::string& error) {
  // Only a unit that was given is checked; a missing one is filled in later. NaN and infinity fail
  // along with zero and negative values.
  if (options.mmPerUnit && !positive(*options.mmPerUnit))
    return error = "the unit must be a number of millimetres above 0", false;
  if (!(std::isfinite(options.marginMm) && options.marginMm >= 0))
    return error = "the margin must be 0 or more millimetres", false;
  if (!positive(options.toleranceMm)) return error = "the tolerance must be above 0 mm", false;
  if (options.tile) {
    // A sheet size with another format is refused rather than ignored.
    if (options.format != ExportFormat::kPdf) return error = "only PDF is tiled over sheets", false;
    if (!positive(options.tile->widthMm) || !positive(options.tile->heightMm))
      return error = "a sheet needs a width and a height above 0 mm", false;
  }
  return true;
}

bool export_in_memory(const std::vector<LLayer*>& layers, const ExportOptions& options,
                      std::vector<BYTE>& bytes, std::string& error) {
  detail::Scene scene = detail::GatherScene(layers);
  scene.mmPerUnit = options.mmPerUnit.value_or(kDefaultMillimetresPerUnit);
  // The scene stays empty until a finite point enters its extent, so layers holding only
  // non-finite coordinates end here too.
  if (scene.empty)
    return error = "there is nothing to export: no closed region, curve or text block", false;
  switch (options.format) {
    case ExportFormat::kSvg:
      return detail::ExportVectorPage(scene, options, bytes, error);
    case ExportFormat::kPdf:
      return options.tile ? detail::ExportTiledPdf(scene, options, bytes, error)
                          : detail::ExportVectorPage(scene, options, bytes, error);
    case ExportFormat::kDxfPieces:
    case ExportFormat::kDxfCurves: {
      const std::string text = options.format == ExportFormat::kDxfPieces
                                   ? detail::DxfPieces(scene, options)
                                   : detail::DxfCurves(scene);
      bytes.assign(text.begin(), text.end());
      return true;
    }
  }
  // Reached only by a format value outside the enumeration, as each listed case returns.
  return error = "unknown format", false;
}

}  // namespace

bool ExportLayersToFile(const std::vector<LLayer*>& layers, const ExportOptions& options,
                        const char* path, std::string& error) {
  std::vector<BYTE> bytes;
  // The path is touched only once all bytes exist, so a failed export never gets as far as the
  // file.
  if (!ExportLayers(layers, options, bytes, error)) return false;
  std::string why;
  if (!ReplaceWholeFile(path, bytes.data(), bytes.size(), &why))
    return error = "cannot write " + std::string(path) + ": " + why, false;
  return true;
}

bool ExportDesign(Design& design, const ExportOptions& options, const char* path,
                  std::string& error) {
  // The unit goes into a copy, leaving the caller's options unchanged; a unit the caller set wins
  // over the design's.
  ExportOptions atUnit = options;
  if (!atUnit.mmPerUnit) atUnit.mmPerUnit = design.MillimetresPerUnit();
  std::vector<LLayer*> layers;
  for (const std::unique_ptr<LLayer>& layer : design.Layers()) layers.push_back(layer.get());
  return ExportLayersToFile(layers, atUnit, path, error);
}

bool ExportLayers(const std::vector<LLayer*>& layers, const ExportOptions& options,
                  std::vector<BYTE>& bytes, std::string& error) {
  // Cleared before the checks, so refused options leave no bytes of an earlier export behind.
  bytes.clear();
  if (!check_options(options, error)) return false;
  // The file is built in memory; no exception leaves the library.
  try {
    return export_in_memory(layers, options, bytes, error);
  } catch (const std::bad_alloc&) {
    bytes.clear();
    return error = "out of memory", false;
  }
}

}  // namespace quorl
