// Loading the design while memory runs out at the k-th request, for every
// request the clean load makes, once with only that request refused and
// once with memory gone from it on: every load reports 0 and tells the
// user that memory ran out, no exception leaves the library, what the load
// left behind is usable and deletable, and nothing leaks.
#include "allocation_faults.h"
#include "design.h"

#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <limits>

namespace faults {
namespace {

using quorl::test::AllocationRefused;
using quorl::test::AllocationsAllowed;
using quorl::test::Refusal;
using quorl::test::RefuseAllocation;
using quorl::test::StopRefusing;

constexpr const char* kOutOfMemory = "内存不足!";

// Records messages without its own bookkeeping counting against a refusal.
class Messages : public RecordingMessages {
 public:
  int Show(const char* text, const char* caption, UINT type) override {
    const AllocationsAllowed allowed;
    return RecordingMessages::Show(text, caption, type);
  }
};

// What one call did while memory was being refused.
struct Outcome {
  long requests = 0;     // allocation requests the call made
  bool refused = false;  // whether one of them was refused
  bool escaped = false;  // whether an exception left the call
};

// A Call that refuses the k-th request during the library's call alone.
Call Refusing(long k, Refusal how, Outcome& outcome) {
  return [k, how, &outcome](const std::function<bool()>& call) {
    bool result = false;
    RefuseAllocation(k, how);
    try {
      result = call();
    } catch (...) {
      outcome.escaped = true;
    }
    outcome.requests = StopRefusing();
    outcome.refused = AllocationRefused();
    return result;
  };
}

const char* Name(Refusal how) { return how == Refusal::kOnce ? "once" : "from then on"; }

TEST(AllocationFaults, EveryRefusedRequestFailsTheLoadCleanly) {
  Design d;
  for (const Path& p : Paths(d)) {
    const std::vector<BYTE> bytes = SavedBytes([&](HANDLE h) { return p.save(h, Plainly); });
    ASSERT_FALSE(bytes.empty()) << p.name;
    // The second clean load counts: the first also fills the caches that
    // live on (fonts, for instance).
    Outcome clean;
    HANDLE h = nullptr;
    for (int run = 0; run < 2; ++run) {
      h = quorl::CreateMemoryFile(bytes);
      ASSERT_TRUE(p.load(h, Refusing(std::numeric_limits<long>::max(), Refusal::kOnce, clean))) << p.name;
      CloseHandle(h);
    }
    ASSERT_FALSE(clean.escaped) << p.name;
    const std::vector<BYTE> whole = LoadedBytes();
    ASSERT_GE(clean.requests, 1) << p.name;

    const rectest::Registries before;
    int survived = 0;
    for (Refusal how : {Refusal::kOnce, Refusal::kFromThenOn}) {
      for (long k = 1; k <= clean.requests; ++k) {
        Messages messages;
        Outcome outcome;
        h = quorl::CreateMemoryFile(bytes);
        const bool loaded = p.load(h, Refusing(k, how, outcome));
        CloseHandle(h);
        const auto at = [&] {
          return p.name + ", request " + std::to_string(k) + " of " + std::to_string(clean.requests) + " refused " +
                 Name(how);
        };
        ASSERT_FALSE(outcome.escaped) << at();
        ASSERT_TRUE(outcome.refused) << at();
        EXPECT_TRUE(rectest::Registries() == before) << at();
        if (loaded) {
          // Only a request the load can do without may be refused with
          // success (the spline solver's work array: the spans fall back
          // to chords until the next Build); what was stored must then be
          // whole, and nothing is said.
          EXPECT_EQ(LoadedBytes(), whole) << at();
          EXPECT_TRUE(messages.texts.empty()) << at();
          ++survived;
        } else {
          EXPECT_EQ(messages.texts, std::vector<std::string>{kOutOfMemory}) << at();
        }
        if (HasFailure()) return;
      }
    }
    RecordProperty(p.name + " allocations", static_cast<int>(clean.requests));
    RecordProperty(p.name + " loads whole without a refused request", survived);
  }
}

}  // namespace
}  // namespace faults
