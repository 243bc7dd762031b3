// `quorl export FILE...`: writes design files as true-scale SVG or PDF
// (tiled over printer sheets when asked) or as DXF.
#include "cli_support.h"
#include "commands.h"

#include <quorl/design/Design.h>
#include <quorl/pattern_export/pattern_export.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorl::cli {
namespace {

// Turns an export command line into one Job and writes the named design files with it, one after
// another. RunExport drives the steps: Parse fills the Job, the plan's Prepare runs once, and
// ExportOne then opens, exports and reports each file. A usage error therefore ends the run before
// a design is opened. ExportOne gets the Job as const, so every file is written with the same
// options. A file that fails is only counted, the rest still run, and the count goes to FinishRun
// for the exit code.
void PrintHelp() {
  std::printf(
      "usage: quorl export FILE... --format svg|pdf|dxf [-o PATH] [--unit U] [--fill F]\n"
      "                    [--margin MM] [--tile SHEET] [--dxf pieces|curves] [--tolerance MM]\n"
      "\n"
      "Writes each design file at true scale: 100 mm of the drawing print as 100 mm.\n"
      "\n"
      "  --format F     svg or pdf (one page: the drawing plus the margin), dxf\n"
      "  -o PATH        one FILE: the file to write; several: the folder to write\n"
      "                 them into (made when missing), each named after its FILE.\n"
      "                 Without -o each goes beside its FILE with the format's\n"
      "                 extension. A FILE is never written over.\n"
      "  --unit U       millimetres per drawing unit: a number, or mm, cm, in\n"
      "                 (default: the design's own unit)\n"
      "  --fill F       none (outlines), colour (the first dye's colour) or\n"
      "                 pattern (its pattern image where it has one); default none\n"
      "  --margin MM    blank paper around the drawing (default 10)\n"
      "  --tile SHEET   pdf only: a4, letter or WxHmm sheets for a home printer, with\n"
      "                 %.0f mm margins, %.0f mm overlaps with alignment marks, an\n"
      "                 overview page with a %.0f mm test square first\n"
      "  --dxf L        pieces (default): one block per region for cutting tables,\n"
      "                 outlines flattened to --tolerance; curves: every curve as a\n"
      "                 line, an arc or a spline\n"
      "  --tolerance MM the flattened outlines' greatest distance from the curves\n"
      "                 (default 0.1)\n"
      "\n"
      "Exit status: 0 every file exported, 1 some failed (each is named), 2 usage.\n",
      kTileMarginMm, kTileOverlapMm, kTestSquareMm);
}

struct Job {
  // The extension stays empty here because it depends on --format; Parse sets it after its loop.
  OutputPlan plan{{}, {}, {}, "export"};
  ExportOptions options;
};

// Looks the text up among the named units first and reads it as a number only when that fails, so
// "cm" gives 10 and "2.5" gives 2.5 millimetres per unit.
bool ParseUnit(const std::string& text, std::optional<double>& mmPerUnit) {
  static const std::map<std::string, double> kNamed{{"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}};
  if (const auto it = kNamed.find(text); it != kNamed.end()) return mmPerUnit = it->second, true;
  // Parsed into a local so that refused text leaves mmPerUnit as it was, and an unset unit means
  // the design's own.
  double mm = 0;
  if (!ParsePositive(text, mm)) return false;
  mmPerUnit = mm;
  return true;
}

// Accepts two named sheets or a WxHmm text. For "210x297mm" the x is at 3 and the length is 9, so
// the width is the first 3 characters and the height is the 9 - 3 - 3 = 3 characters after the x.
// A refused height can leave the width already written, so callers should drop the sheet on false.
bool ParseSheet(const std::string& text, SheetSize& sheet) {
  if (text == "a4") return sheet = kSheetA4, true;
  if (text == "letter") return sheet = kSheetLetter, true;
  const std::size_t x = text.find('x');
  // Requires room for the x and the two letters "mm" behind it. Without the length test, the
  // unsigned subtraction that gives the height's length could wrap round to a huge count.
  if (x == std::string::npos || text.size() < x + 3 || text.compare(text.size() - 2, 2, "mm") != 0)
    return false;
  return ParsePositive(text.substr(0, x), sheet.widthMm) &&
         ParsePositive(text.substr(x + 1, text.size() - x - 3), sheet.heightMm);
}

// Parses the arguments; 0 when they are usable, else the exit code.
int Parse(int argc, char** argv, Job& job) {
  // Both stay text until the loop ends, because --dxf may come before --format. The layout matters
  // only when the format turns out to be dxf.
  std::string format, layout = "pieces";
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsHelp(arg)) return PrintHelp(), -1;
    // Must stay in step with the branches below: the last one is a plain else for --tolerance, so
    // an option added here without its own branch would be read as a tolerance.
    const bool takesValue = arg == "-o" || arg == "--format" || arg == "--unit" ||
                            arg == "--fill" || arg == "--margin" || arg == "--tile" ||
                            arg == "--dxf" || arg == "--tolerance";
    if (!takesValue) {
      // A lone "-" has length 1 and passes as a file name.
      if (arg.size() > 1 && arg[0] == '-')
        return UsageError("export", "unknown option '" + arg + "'");
      job.plan.files.push_back(arg);
      continue;
    }
    if (i + 1 >= argc) return UsageError("export", arg + " needs a value");
    // Taking the value here moves the loop past it, so a value that begins with a dash is not
    // tested as an option.
    const std::string value = argv[++i];
    ExportOptions& o = job.options;
    if (arg == "-o") {
      job.plan.output = value;
    } else if (arg == "--format") {
      if (value != "svg" && value != "pdf" && value != "dxf")
        return UsageError("export", "--format takes svg, pdf or dxf, not '" + value + "'");
      format = value;
    } else if (arg == "--unit") {
      if (!ParseUnit(value, o.mmPerUnit))
        return UsageError(
            "export",
            "--unit takes mm, cm, in or millimetres per unit above 0, not '" + value + "'");
    } else if (arg == "--fill") {
      // Both spellings of colour map to the same fill.
      static const std::map<std::string, ExportFill> kFills{{"none", ExportFill::kNone},
                                                            {"colour", ExportFill::kColour},
                                                            {"color", ExportFill::kColour},
                                                            {"pattern", ExportFill::kPattern}};
      const auto it = kFills.find(value);
      if (it == kFills.end())
        return UsageError("export", "--fill takes none, colour or pattern, not '" + value + "'");
      o.fill = it->second;
    } else if (arg == "--margin") {
      // The exact text "0" is matched by itself because ParsePositive is for numbers above 0.
      if (value != "0" && !ParsePositive(value, o.marginMm))
        return UsageError("export", "--margin takes millimetres, 0 or more, not '" + value + "'");
      if (value == "0") o.marginMm = 0;
    } else if (arg == "--tile") {
      // A local sheet, copied to the options only when the whole text parsed; a set tile is what
      // the check after the loop looks for.
      SheetSize sheet;
      if (!ParseSheet(value, sheet))
        return UsageError("export",
                          "--tile takes a4, letter or WIDTHxHEIGHTmm, not '" + value + "'");
      o.tile = sheet;
    } else if (arg == "--dxf") {
      if (value != "pieces" && value != "curves")
        return UsageError("export", "--dxf takes pieces or curves, not '" + value + "'");
      layout = value;
    } else {
      if (!ParsePositive(value, o.toleranceMm))
        return UsageError("export", "--tolerance takes millimetres above 0, not '" + value + "'");
    }
  }
  // These checks wait for the end of the loop so that options and files can come in any order, for
  // example --tile before --format.
  if (job.plan.files.empty()) return UsageError("export", "name at least one design file");
  if (format.empty()) return UsageError("export", "say which --format to write: svg, pdf or dxf");
  if (job.options.tile && format != "pdf")
    return UsageError("export", "--tile goes with --format pdf");
  job.plan.extension = "." + format;
  // The format is one of three known words by now, so the last two arms are both dxf, and "curves"
  // is the only layout left for the final one.
  job.options.format = format == "svg"      ? ExportFormat::kSvg
                       : format == "pdf"    ? ExportFormat::kPdf
                       : layout == "pieces" ? ExportFormat::kDxfPieces
                                            : ExportFormat::kDxfCurves;
  return 0;
}

// Reports a success on stdout and an export error on stderr. When Open fails it returns false
// without printing anything itself.
bool ExportOne(const Job& job, const std::string& file) {
  // Started before the design is opened, so the printed time covers loading as well as exporting.
  const auto start = std::chrono::steady_clock::now();
  const std::string out = job.plan.For(file);
  quorl::Design design;
  if (!job.plan.Open("export", file, design)) return false;
  std::string error;
  design.TellModule();
  if (!ExportDesign(design, job.options, out.c_str(), error)) {
    std::fprintf(stderr, "quorl export: %s: cannot export it: %s\n", file.c_str(), error.c_str());
    return false;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s -> %s  %.2f s\n", file.c_str(), out.c_str(), seconds);
  return true;
}

}  // namespace

int RunExport(int argc, char** argv) {
  Job job;
  // A negative code means the help was shown and counts as success; a positive one is passed on as
  // the exit code.
  if (const int code = Parse(argc, argv, job); code != 0) return code < 0 ? kExitOk : code;
  if (const int code = job.plan.Prepare("export"); code != 0) return code;
  ConsoleMessages messages;
  int failed = 0;
  // A false result adds 1 and a true one adds 0, so a failure does not stop the loop: with three
  // files and one bad one, FinishRun gets 1 and 3.
  for (const std::string& file : job.plan.files) failed += !ExportOne(job, file);
  return FinishRun("export", failed, job.plan.files.size());
}

}  // namespace quorl::cli
