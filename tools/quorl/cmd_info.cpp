// `quorl info FILE`: what a design file holds, read through the library's
// own loaders; a damaged file is named by its first damaged record.
#include "cli_support.h"
#include "commands.h"

#include <quorl/design/Design.h>
#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LRgn.h>
#include <quorl/persist/load_fault.h>
#include <quorl/surface/LSurface.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace quorl::cli {
namespace {

// Loads one design file and prints a plain-text summary of it. RunInfo accepts a single file name
// and loads it; a failed load is reported from the last load fault and ends the command with
// kExitFailed. Otherwise it prints the unit and the lights, lets PrintSizing list the sizes and
// formulas, and calls PrintLayer for the background, if there is one, and then for each layer in
// order. The helpers in between only format or count and keep nothing from one call to the next.
void PrintHelp() {
  std::printf(
      "usage: quorl info FILE\n"
      "\n"
      "Reads a design file and shows what it holds: its unit, the environment's\n"
      "lights, the size table and formulas, each layer with its counts of points,\n"
      "curves, regions, buttons, texture pieces and text blocks, the layer's\n"
      "textures with their dyes and its surfaces with their grids. A damaged file\n"
      "is named by its first damaged record, with the record's byte offset.\n"
      "\n"
      "Exit status: 0 the file is sound, 1 it is damaged or cannot be read, 2 usage.\n");
}

std::string Hex(COLORREF c) {
  // Holds exactly the hash sign, six digits and the closing zero. The red part is the lowest byte
  // of a COLORREF, so 0x000080FF becomes "#FF8000".
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// "1 dye", "2 dyes".
std::string Count(unsigned long long n, const char* word) {
  // Only an s is added, so the word passed in must form its plural that way; zero takes the plural
  // too.
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string DyeText(const LDye& d) {
  std::string text = d.m_bPattern ? "pattern " + std::to_string(d.m_szPattern.cx) + "x" +
                                        std::to_string(d.m_szPattern.cy)
                                  : "colour " + Hex(d.m_crColor);
  // The two bits are tested separately, so a fill mode of 6 adds both "keyed" and "shading mask".
  if (d.m_nFillMode & 2) text += ", keyed";
  if (d.m_nFillMode & 4) text += ", shading mask";
  // A transparency of zero is left out of the text.
  if (d.m_dTransparency > 0) {
    char value[32];
    std::snprintf(value, sizeof value, ", transparency %.2f", d.m_dTransparency);
    text += value;
  }
  return text;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* p) {
  // Drops null pointers and repeats, which lets PrintLayer dereference every entry. It compares
  // addresses, not contents, so two separate but equal textures are both listed. New entries go at
  // the end, which keeps the order of first use.
  if (p && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

template <class T>
int Listed(const T& list) {
  // Counts filled slots rather than the list's size, since a slot may be null: three slots with an
  // empty one in the middle give 2.
  int n = 0;
  for (int i = 0; i < list.GetSize(); ++i) n += list.GetAt(i) != nullptr;
  return n;
}

// Walks the regions once to gather the textures, surfaces and counts, then prints the layer's line
// followed by the details. Texture and surface numbers start again at 0 in each layer.
void PrintLayer(LLayer& l, const std::string& title) {
  // The textures and surfaces the layer's regions wear, in order of first
  // use, as the file lists them.
  std::vector<LTexture*> textures;
  std::vector<LSurface*> surfaces;
  int buttons = 0, pieces = 0, onSurfaces = 0;
  for (int i = 0; i < l.m_aRgns.GetSize(); ++i) {
    LRgn* r = l.m_aRgns[i];
    if (!r) continue;
    AddOnce(textures, r->m_pTexture);
    AddOnce(surfaces, r->m_pSurface);
    // Buttons and texture pieces are regions too, so these counts are part of the region total and
    // do not add to it.
    buttons += dynamic_cast<LButton*>(r) != nullptr;
    pieces += dynamic_cast<LTexturePiece*>(r) != nullptr;
    // Counts regions, not surfaces: three regions on one surface add 3 here but give one surface
    // line below.
    onSurfaces += r->m_pSurface != nullptr;
  }
  // The strings made by Count live until the whole printf call is over, so their c_str pointers
  // stay valid while it prints.
  std::printf("%s \"%s\": %s, %s, %s (%s, %s, %d on surfaces), %s\n", title.c_str(),
              l.m_strName.GetString(), Count(Listed(l.m_aPoints), "point").c_str(),
              Count(Listed(l.m_aCurves), "curve").c_str(),
              Count(Listed(l.m_aRgns), "region").c_str(), Count(buttons, "button").c_str(),
              Count(pieces, "texture piece").c_str(), onSurfaces,
              Count(Listed(l.m_aTextBlocks), "text block").c_str());
  for (std::size_t i = 0; i < textures.size(); ++i) {
    LTexture& t = *textures[i];
    std::printf("  texture %zu \"%s\": %s\n", i, t.m_strName.GetString(),
                Count(Listed(t), "dye").c_str());
    // Prints the slot number, so empty slots leave gaps: with slots 0 and 2 filled, the texture
    // shows "2 dyes" and then dye 0 and dye 2.
    for (int j = 0; j < t.GetSize(); ++j)
      if (const auto* d = static_cast<const LDye*>(t.GetAt(j)))
        std::printf("    dye %d: %s\n", j, DyeText(*d).c_str());
  }
  for (std::size_t i = 0; i < surfaces.size(); ++i)
    std::printf("  surface %zu: %d x %d knots\n", i, surfaces[i]->RowsCnt(),
                surfaces[i]->ColsCnt());
}

void PrintSizing(const Design& design) {
  const LSizeTable& t = design.SizeTable();
  std::string groups, items, names;
  // The separator goes before every name but the first, so no comma trails and an empty table
  // gives an empty list.
  for (int g = 0; g < t.GetGroupNum(); ++g)
    groups += std::string(g ? ", " : "") + t.GetGroupName(g);
  for (int j = 0; j < t.GetItemNum(); ++j) items += std::string(j ? ", " : "") + t.GetItemName(j);
  std::printf("size table: sizes %s; measurements %s\n", groups.c_str(), items.c_str());
  for (std::size_t i = 0; i < design.Formulas().size(); ++i)
    names += std::string(i ? ", " : "") + design.Formulas()[i].m_strName.GetString();
  std::printf("formulas: %zu (%s)\n", design.Formulas().size(), names.c_str());
}

}  // namespace

int RunInfo(int argc, char** argv) {
  std::string file;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsHelp(arg)) return PrintHelp(), kExitOk;
    if (arg.size() > 1 && arg[0] == '-') return UsageError("info", "unknown option '" + arg + "'");
    // A second name is refused instead of replacing the first.
    if (!file.empty()) return UsageError("info", "name one design file");
    file = arg;
  }
  if (file.empty()) return UsageError("info", "name a design file");
  ConsoleMessages messages;
  Design design;
  if (!design.Load(file.c_str())) {
    const LoadFault* fault = LastLoadFault();
    // LastLoadFault may return null, and a general reason stands in then.
    const std::string why = fault ? fault->Describe() : "it cannot be read";
    // A fault of the part "file" goes to stderr with the file's name, while a fault in another
    // part is printed on stdout as the command's finding. Both end with kExitFailed.
    if (fault && fault->part == "file") {
      std::fprintf(stderr, "quorl info: %s: %s\n", file.c_str(), why.c_str());
    } else {
      std::printf("fault: %s\n", why.c_str());
    }
    return kExitFailed;
  }
  std::printf("%s: a sound design, %g mm per drawing unit\n", file.c_str(),
              design.MillimetresPerUnit());
  std::printf(
      "environment: %s\n",
      Count(static_cast<unsigned long long>(Listed(design.Environment().m_aLights)), "light")
          .c_str());
  PrintSizing(design);
  // The background may be null, and its line is then left out.
  if (LLayer* background = design.Background()) PrintLayer(*background, "background layer");
  for (std::size_t i = 0; i < design.Layers().size(); ++i)
    PrintLayer(*design.Layers()[i], "layer " + std::to_string(i + 1));
  return kExitOk;
}

}  // namespace quorl::cli
