// The one place where loads note their faults (quorl::LastLoadFault), for
// the record readers and for the design's loader, which reads its sections
// through them.
#pragma once

#include <quorl/persist/load_fault.h>

#include <cstdint>
#include <string>

namespace quorl::detail {

// Notes a fault unless the current load noted one before: the first fault
// is the one that explains the rest. Texts longer than the fault keeps are
// cut.
void note_load_fault(const char* record, std::uint64_t offset, const char* reason);
void note_load_fault(const std::string& record, std::uint64_t offset, const std::string& reason);
// Whether the current load has noted a fault.
bool load_fault_noted();
// A fault noted by a load of bytes that stand at `base` in a larger file,
// in part `part` of it: its offset becomes the file's.
void place_load_fault(const char* part, std::uint64_t base);

// Marks the outermost load of a thread: it forgets the fault of the last
// load when it begins, and keeps the fault only when it fails. Loads
// inside it (a design's layers) report into the same fault.
class LoadScope {
 public:
  LoadScope();
  ~LoadScope();
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;
  // The load's result, which decides whether its fault is kept.
  void Done(bool loaded) { m_loaded = loaded; }

 private:
  bool m_loaded = false;
  bool m_faultBefore = false;  // an enclosing load had noted one already
};

// The fault of a load that ran out of memory.
void note_out_of_memory_fault();

}  // namespace quorl::detail
