// The size table and the formulas of a design, in the class library's
// archive form: the size table as LSizeTable stores itself, the formulas
// as a count followed by each formula's fields.
#pragma once

#include <quorl/platform/win32.h>
#include <quorl/sizing/LFormula.h>
#include <quorl/sizing/LSizeTable.h>

#include <vector>

namespace quorl::design_format {

bool EncodeSizeTable(const LSizeTable& table, std::vector<BYTE>& bytes);
// True when the bytes hold exactly one whole table; table is replaced only then.
bool DecodeSizeTable(const std::vector<BYTE>& bytes, LSizeTable& table);

bool EncodeFormulas(const std::vector<LFormula>& formulas, std::vector<BYTE>& bytes);
// True when the bytes hold exactly the formulas they count; formulas is
// replaced only then.
bool DecodeFormulas(const std::vector<BYTE>& bytes, std::vector<LFormula>& formulas);

}  // namespace quorl::design_format
