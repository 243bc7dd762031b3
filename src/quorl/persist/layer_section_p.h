// A layer as a design file stores it: the class of every region, the
// extended layer stream with the registry indices left out, then the
// layer's text blocks, which the extended stream does not carry. Read and
// written on one record reader or writer, so a fault names its record.
#pragma once

#include <quorl/platform/win32.h>

class LLayer;

namespace quorl::detail {

// Region classes in the class list.
constexpr DWORD kClassRegion = 0;
constexpr DWORD kClassButton = 1;
constexpr DWORD kClassTexturePiece = 2;

// 1 when the whole layer reached the file, else 0.
int save_layer_section(HANDLE h, const LLayer& layer, WORD stamp1, WORD stamp2);
// Loads into an empty layer, whose buttons come back as buttons. 1 or 0;
// on 0 the layer holds what was made so far, for its owner to delete, and
// the fault names the record.
int load_layer_section(HANDLE h, LLayer& layer);

}  // namespace quorl::detail
