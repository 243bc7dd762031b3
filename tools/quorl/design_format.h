// The design file's own framing: a 16-byte file header, then sections, each
// an 8-byte section header (a four-letter tag and the body's byte count)
// and its body. Layout and meaning: docs/design-file.md.
#pragma once

#include <quorl/platform/win32.h>

#include <cstddef>
#include <cstdint>

namespace quorl::design {

constexpr char kMagic[8] = {'Q', 'U', 'O', 'R', 'L', 'D', 'S', 'N'};
constexpr WORD kFormatMajor = 1;
constexpr WORD kFormatMinor = 0;
constexpr std::size_t kFileHeaderBytes = 16;
constexpr std::size_t kSectionHeaderBytes = 8;

// The stamps every record of a design carries: the format's version.
constexpr unsigned short kStamp1 = kFormatMajor;
constexpr unsigned short kStamp2 = kFormatMinor;

// Section tags.
constexpr char kTagEnvironment[4] = {'E', 'N', 'V', 'I'};
constexpr char kTagSizeTable[4] = {'S', 'I', 'Z', 'E'};
constexpr char kTagFormulas[4] = {'F', 'O', 'R', 'M'};
constexpr char kTagBackground[4] = {'B', 'K', 'G', 'D'};
constexpr char kTagLayer[4] = {'L', 'A', 'Y', 'R'};

// Region classes in a layer section's class list.
constexpr DWORD kClassRegion = 0;
constexpr DWORD kClassButton = 1;
constexpr DWORD kClassTexturePiece = 2;

// Files above this size are refused before they are read.
constexpr std::uint64_t kMaxDesignBytes = 0x7FFFFFFF;

}  // namespace quorl::design
