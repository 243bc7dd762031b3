// The record structure of a design file, read from its bytes without
// building anything: the sections, each layer's counts, its textures with
// their dyes and its surfaces with their grids, and the first damaged
// record. The loader checks a file with it before it builds a design, and
// `quorl info` prints it.
#pragma once

#include <quorl/platform/win32.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorl::design {

// Where reading stopped: the part of the design (the step), the record
// that is damaged, its byte offset from the start of the file, and why.
struct DesignFault {
  std::string step;    // "file", "header", "environment", "layer 2", ...
  std::string record;  // "DYE", "REGION", ...; empty when no record is at fault
  std::uint64_t offset = 0;
  std::string reason;
  // "layer 2: damaged DYE record at byte 1234: <reason>", or without a
  // record "header, byte 0: <reason>"; for the file as a whole, the reason.
  std::string Describe() const;
};

struct DyeOutline {
  bool pattern = false;
  int patternWidth = 0, patternHeight = 0;
  COLORREF colour = 0;
  int fillMode = 0;
  double transparency = 0;
};

struct TextureOutline {
  std::uint64_t offset = 0;
  std::string name;
  std::vector<DyeOutline> dyes;
};

struct SurfaceOutline {
  std::uint64_t offset = 0;
  DWORD rows = 0, cols = 0;
};

struct LayerOutline {
  std::uint64_t offset = 0;  // of the section
  bool background = false;
  std::string name;
  DWORD points = 0, curves = 0, regions = 0, textBlocks = 0;
  DWORD buttons = 0, texturePieces = 0, regionsOnSurfaces = 0;
  std::vector<TextureOutline> textures;
  std::vector<SurfaceOutline> surfaces;
  std::vector<std::uint64_t> regionRecords;  // offsets of the REGION records
};

struct SectionOutline {
  std::string tag;
  std::uint64_t offset = 0;  // of the section header
  std::uint64_t bytes = 0;   // of the body
};

struct DesignOutline {
  std::uint64_t fileBytes = 0;
  WORD major = 0, minor = 0;
  std::vector<SectionOutline> sections;
  std::vector<LayerOutline> layers;  // the background layer among them, in file order
  int lights = -1;                    // -1: no environment section
  std::optional<DesignFault> fault;   // the first damage; nothing after it is listed
};

// Walks the whole file. Never reads outside bytes; stops at the first
// damage. The size table and formula sections are checked by decoding
// them (design_sizing.h).
DesignOutline ScanDesign(const std::vector<BYTE>& bytes);

// Walks one layer section's body (offsets from its start); false, with the
// fault, at the first damage.
bool ScanLayerSection(const std::vector<BYTE>& body, LayerOutline& layer, DesignFault& fault);

}  // namespace quorl::design
