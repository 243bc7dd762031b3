// Loading and saving the design while memory runs out at the k-th request,
// for every request the clean load or save makes, once with only that
// request refused and once with memory gone from it on: every load and save
// reports 0 and tells the user that memory ran out, no exception leaves the
// library, what a load left behind is usable and deletable, a save leaves
// the design as it was, and nothing leaks.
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

// One save or load of a sweep: runs it with the given Call and gives its
// result, leaving in *bytes what it produced (the saved bytes, or what the
// loaded objects saved to).
using Attempt = std::function<bool(const Call&, std::vector<BYTE>* bytes)>;

// Runs attempt clean, then once for each request it made with that request
// refused, once alone and once with all that follow: no exception may
// leave the library, nothing may stay registered, and the attempt fails
// with the out-of-memory message, or (for a request it can do without)
// succeeds silently with the whole result. Returns how many succeeded so.
int SweepRefusals(const std::string& name, const Attempt& attempt) {
  // The second clean run counts: the first also fills the caches that
  // live on (fonts, for instance).
  Outcome clean;
  std::vector<BYTE> whole;
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(attempt(Refusing(std::numeric_limits<long>::max(), Refusal::kOnce, clean), &whole))
        << name;
    EXPECT_FALSE(clean.escaped) << name;
  }
  EXPECT_GE(clean.requests, 1) << name;
  ::testing::Test::RecordProperty(name + " allocations", static_cast<int>(clean.requests));

  const rectest::Registries before;
  int survived = 0;
  for (Refusal how : {Refusal::kOnce, Refusal::kFromThenOn}) {
    for (long k = 1; k <= clean.requests; ++k) {
      Messages messages;
      Outcome outcome;
      std::vector<BYTE> bytes;
      const bool done = attempt(Refusing(k, how, outcome), &bytes);
      const auto at = [&] {
        return name + ", request " + std::to_string(k) + " of " + std::to_string(clean.requests) +
               " refused " + Name(how);
      };
      EXPECT_FALSE(outcome.escaped) << at();
      EXPECT_TRUE(outcome.refused) << at();
      EXPECT_TRUE(rectest::Registries() == before) << at();
      if (done) {
        // The spline solver's work array is such a request: the spans
        // fall back to chords until the next Build.
        EXPECT_EQ(bytes, whole) << at();
        EXPECT_TRUE(messages.texts.empty()) << at();
        ++survived;
      } else {
        EXPECT_EQ(messages.texts, std::vector<std::string>{kOutOfMemory}) << at();
      }
      if (::testing::Test::HasFailure()) return survived;
    }
  }
  return survived;
}

TEST(AllocationFaults, EveryRefusedRequestFailsTheLoadCleanly) {
  Design d;
  for (const Path& p : Paths(d)) {
    const std::vector<BYTE> saved = SavedBytes([&](HANDLE h) { return p.save(h, Plainly); });
    ASSERT_FALSE(saved.empty()) << p.name;
    const int survived =
        SweepRefusals(p.name + " load", [&](const Call& call, std::vector<BYTE>* bytes) {
          HANDLE h = quorl::CreateMemoryFile(saved);
          const bool loaded = p.load(h, call);
          CloseHandle(h);
          *bytes = LoadedBytes();
          return loaded;
        });
    RecordProperty(p.name + " loads whole with a request refused", survived);
    if (HasFailure()) return;
  }
}

TEST(AllocationFaults, EveryRefusedRequestFailsTheSaveAndLeavesTheDesign) {
  Design d;
  for (const Path& p : Paths(d)) {
    const std::vector<BYTE> saved = SavedBytes([&](HANDLE h) { return p.save(h, Plainly); });
    SweepRefusals(p.name + " save", [&](const Call& call, std::vector<BYTE>* bytes) {
      // A memory file as large as the save, so that writing never grows
      // it: the file's own memory is the disk's, not the library's.
      HANDLE h = quorl::CreateMemoryFile(std::vector<BYTE>(saved.size()));
      const bool done = p.save(h, call);
      *bytes = quorl::MemoryFileContents(h);
      CloseHandle(h);
      // A save that failed changed nothing it saves.
      EXPECT_EQ(SavedBytes([&](HANDLE again) { return p.save(again, Plainly); }), saved) << p.name;
      return done;
    });
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace faults
