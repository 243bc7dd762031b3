// Why the last load failed: the record at fault, where it starts in the
// file and why it cannot be read. Every loader of the library (a layer, a
// texture, a surface, an environment, a whole design) reports its first
// fault here, beside the 0 it returns.
#pragma once

#include <quorl/export.h>

#include <cstdint>
#include <string>

namespace quorl {

// The first fault of a load: where it lies and why.
struct QUORL_API LoadFault {
  // The part of a design the record belongs to ("layer 2", "environment",
  // "header", ...); empty for a load of a single object.
  std::string part;
  // The record's tag ("DYE", "REGION", ...); empty when the fault lies
  // outside any record (a count or list between records, a file header).
  std::string record;
  // Byte offset of the record (or of the damaged bytes) from the start of
  // the file; for a single object's load, from where the load started.
  std::uint64_t offset = 0;
  std::string reason;

  // "layer 2: damaged DYE record at byte 1234: the record is cut short";
  // without a record "header, byte 0: this is not a design file"; without a
  // part, the record's words alone; for the file as a whole (part "file":
  // it cannot be opened or read), the reason alone.
  std::string Describe() const;
};

// The first fault of the calling thread's last load; null when that load
// succeeded (or no load ran). Valid until the thread's next load.
QUORL_API const LoadFault* LastLoadFault();

}  // namespace quorl
