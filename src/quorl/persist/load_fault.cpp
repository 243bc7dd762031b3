// The fault of each thread's last load. Noting a fault allocates nothing,
// so a load that fails because memory ran out can still say where.
#include <quorl/persist/load_fault_p.h>

#include <cstdio>
#include <cstring>

std::string quorl::LoadFault::Describe() const {
  if (part == "file") return reason;  // the file as a whole: it cannot be opened or read
  std::string text = part.empty() ? "" : part + (record.empty() ? ", " : ": ");
  if (record.empty()) return text + "byte " + std::to_string(offset) + ": " + reason;
  return text + "damaged " + record + " record at byte " + std::to_string(offset) + ": " + reason;
}

namespace quorl::detail {

namespace {

struct FaultState {
  bool noted = false;
  bool placed = false;  // the offset is already the file's, the part named
  int depth = 0;        // loads running on the thread, one inside another
  char part[32] = {};
  char record[16] = {};
  char reason[192] = {};
  std::uint64_t offset = 0;
  LoadFault view;  // what LastLoadFault hands out
};

FaultState& fault_state() {
  thread_local FaultState state;
  return state;
}

void forget(FaultState& state) {
  state.noted = false;
  state.placed = false;
}

template <std::size_t N>
void copy_text(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from ? from : "");
}

}  // namespace

void note_load_fault(const char* record, std::uint64_t offset, const char* reason) {
  FaultState& state = fault_state();
  if (state.noted) return;
  state.noted = true;
  copy_text(state.part, "");
  copy_text(state.record, record);
  copy_text(state.reason, reason);
  state.offset = offset;
}

void note_load_fault(const std::string& record, std::uint64_t offset, const std::string& reason) {
  note_load_fault(record.c_str(), offset, reason.c_str());
}

bool load_fault_noted() { return fault_state().noted; }

void place_load_fault(const char* part, std::uint64_t base) {
  FaultState& state = fault_state();
  if (!state.noted || state.placed) return;
  copy_text(state.part, part);
  state.offset += base;
  state.placed = true;
}

void note_out_of_memory_fault() { note_load_fault("", 0, "memory ran out"); }

LoadScope::LoadScope() {
  FaultState& state = fault_state();
  if (state.depth++ == 0) forget(state);
  m_faultBefore = state.noted;
}

LoadScope::~LoadScope() {
  FaultState& state = fault_state();
  --state.depth;
  // A load that succeeded leaves no fault: what it noted on the way was no
  // damage.
  if (m_loaded && !m_faultBefore) forget(state);
}

}  // namespace quorl::detail

const quorl::LoadFault* quorl::LastLoadFault() {
  auto& state = quorl::detail::fault_state();
  if (!state.noted) return nullptr;
  state.view = LoadFault{state.part, state.record, state.offset, state.reason};
  return &state.view;
}
