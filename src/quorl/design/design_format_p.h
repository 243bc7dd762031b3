// The design file's own framing: a 16-byte file header, then sections, each
// an 8-byte section header (a four-letter tag and the body's byte count)
// and its body. Layout and meaning: docs/design-file.md.
#pragma once

#include <quorl/platform/win32.h>

#include <cstddef>
#include <cstdint>

namespace quorl::design_format {

constexpr char kMagic[8] = {'Q', 'U', 'O', 'R', 'L', 'D', 'S', 'N'};
constexpr WORD kMajor = 1;
// 1: the optional UNIT section.
constexpr WORD kMinor = 1;
constexpr std::size_t kFileHeaderBytes = 16;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kSectionCountAt = 12;
constexpr std::size_t kSectionHeaderBytes = 8;

// The stamps every record of a design carries: the format's major version
// and 0, as files have always had them.
constexpr WORD kStamp1 = kMajor;
constexpr WORD kStamp2 = 0;

// Section tags.
constexpr char kTagEnvironment[4] = {'E', 'N', 'V', 'I'};
constexpr char kTagSizeTable[4] = {'S', 'I', 'Z', 'E'};
constexpr char kTagFormulas[4] = {'F', 'O', 'R', 'M'};
constexpr char kTagUnit[4] = {'U', 'N', 'I', 'T'};
constexpr char kTagBackground[4] = {'B', 'K', 'G', 'D'};
constexpr char kTagLayer[4] = {'L', 'A', 'Y', 'R'};

// A UNIT body: millimetres per drawing unit, one double.
constexpr std::size_t kUnitBodyBytes = sizeof(double);

// Files above this size are refused before they are read.
constexpr std::uint64_t kMaxFileBytes = 0x7FFFFFFF;

}  // namespace quorl::design_format
