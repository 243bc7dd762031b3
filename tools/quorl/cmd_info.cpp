// `quorl info FILE`: the record structure of a design file.
#include "cli_support.h"
#include "commands.h"
#include "design.h"
#include "design_format.h"
#include "design_sizing.h"

#include <cstdio>
#include <string>

namespace quorl::cli {
namespace {

using namespace quorl::design;

void PrintHelp() {
  std::printf(
      "usage: quorl info FILE\n"
      "\n"
      "Shows the record structure of a design file: its sections, each layer with\n"
      "its counts of points, curves, regions, buttons, texture pieces and text\n"
      "blocks, the layer's textures with their dyes and its surfaces with their\n"
      "grids. A damaged file is listed up to its first damaged record, which is\n"
      "named with its byte offset.\n"
      "\n"
      "Exit status: 0 the file is sound, 1 it is damaged or cannot be read, 2 usage.\n");
}

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// "1 dye", "2 dyes".
std::string Count(unsigned long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string DyeText(const DyeOutline& d) {
  std::string text = d.pattern ? "pattern " + std::to_string(d.patternWidth) + "x" + std::to_string(d.patternHeight)
                               : "colour " + Hex(d.colour);
  if (d.fillMode & 2) text += ", keyed";
  if (d.fillMode & 4) text += ", shading mask";
  if (d.transparency > 0) {
    char value[32];
    std::snprintf(value, sizeof value, ", transparency %.2f", d.transparency);
    text += value;
  }
  return text;
}

void PrintLayer(const LayerOutline& l, int number) {
  const std::string title = l.background ? "background layer" : "layer " + std::to_string(number);
  std::printf("%s \"%s\" at byte %llu: %s, %s, %s (%s, %s, %u on surfaces), %s\n", title.c_str(), l.name.c_str(),
              static_cast<unsigned long long>(l.offset), Count(l.points, "point").c_str(),
              Count(l.curves, "curve").c_str(), Count(l.regions, "region").c_str(), Count(l.buttons, "button").c_str(),
              Count(l.texturePieces, "texture piece").c_str(), l.regionsOnSurfaces,
              Count(l.textBlocks, "text block").c_str());
  for (std::size_t i = 0; i < l.textures.size(); ++i) {
    const TextureOutline& t = l.textures[i];
    std::printf("  texture %zu \"%s\" at byte %llu: %s\n", i, t.name.c_str(),
                static_cast<unsigned long long>(t.offset), Count(t.dyes.size(), "dye").c_str());
    for (std::size_t j = 0; j < t.dyes.size(); ++j) std::printf("    dye %zu: %s\n", j, DyeText(t.dyes[j]).c_str());
  }
  for (std::size_t i = 0; i < l.surfaces.size(); ++i)
    std::printf("  surface %zu at byte %llu: %u x %u knots\n", i,
                static_cast<unsigned long long>(l.surfaces[i].offset), l.surfaces[i].rows, l.surfaces[i].cols);
}

// The size table and formulas, decoded for their names.
void PrintSizing(const std::vector<BYTE>& bytes, const SectionOutline& s) {
  const std::vector<BYTE> body(bytes.begin() + static_cast<std::ptrdiff_t>(s.offset + kSectionHeaderBytes),
                               bytes.begin() + static_cast<std::ptrdiff_t>(s.offset + kSectionHeaderBytes + s.bytes));
  if (s.tag == "SIZE") {
    LSizeTable t;
    if (!DecodeSizeTable(body, t)) return;
    std::string groups, items;
    for (int g = 0; g < t.GetGroupNum(); ++g) groups += std::string(g ? ", " : "") + t.GetGroupName(g);
    for (int j = 0; j < t.GetItemNum(); ++j) items += std::string(j ? ", " : "") + t.GetItemName(j);
    std::printf("size table at byte %llu: sizes %s; measurements %s\n", static_cast<unsigned long long>(s.offset),
                groups.c_str(), items.c_str());
  } else if (s.tag == "FORM") {
    std::vector<LFormula> formulas;
    if (!DecodeFormulas(body, formulas)) return;
    std::string names;
    for (std::size_t i = 0; i < formulas.size(); ++i)
      names += std::string(i ? ", " : "") + formulas[i].m_strName.GetString();
    std::printf("formulas at byte %llu: %zu (%s)\n", static_cast<unsigned long long>(s.offset), formulas.size(),
                names.c_str());
  }
}

}  // namespace

int RunInfo(int argc, char** argv) {
  std::string file;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsHelp(arg)) return PrintHelp(), kExitOk;
    if (arg.size() > 1 && arg[0] == '-') return UsageError("info", "unknown option '" + arg + "'");
    if (!file.empty()) return UsageError("info", "name one design file");
    file = arg;
  }
  if (file.empty()) return UsageError("info", "name a design file");
  ConsoleMessages messages;
  std::vector<BYTE> bytes;
  DesignFault fault;
  if (!ReadWholeFile(file.c_str(), bytes, fault)) {
    std::fprintf(stderr, "quorl info: %s: %s\n", file.c_str(), fault.reason.c_str());
    return kExitFailed;
  }
  const DesignOutline outline = ScanDesign(bytes);
  std::printf("%s: %llu bytes", file.c_str(), static_cast<unsigned long long>(outline.fileBytes));
  if (outline.major) std::printf(", design file format %u.%u", outline.major, outline.minor);
  std::printf(", %s\n", Count(outline.sections.size(), "section").c_str());
  std::size_t layer = 0;
  int number = 0;
  for (const SectionOutline& s : outline.sections) {
    if (s.tag == "ENVI" && outline.lights >= 0)
      std::printf("environment at byte %llu: %s\n", static_cast<unsigned long long>(s.offset),
                  Count(static_cast<unsigned long long>(outline.lights), "light").c_str());
    else if (s.tag == "SIZE" || s.tag == "FORM")
      PrintSizing(bytes, s);
    else if ((s.tag == "LAYR" || s.tag == "BKGD") && layer < outline.layers.size())
      PrintLayer(outline.layers[layer++], s.tag == "LAYR" ? ++number : 0);
  }
  if (outline.fault) {
    std::printf("fault: %s\n", outline.fault->Describe().c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace quorl::cli
