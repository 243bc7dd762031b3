// Saving the design onto a file that refuses its k-th write, and loading
// it from one that fails its k-th read, for every k the clean save or load
// makes, into fresh objects and into objects that already hold data: a
// save never reports a lost write as success, a load never reports success
// on bytes it did not get, and what a failed load left behind is usable
// and deletable without leaks. Devices that write short or read in odd
// slices behave as files do.
#include "design.h"

#include <support/fault_file.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using quorl::test::CreateFaultFile;
using quorl::test::FaultCounts;

namespace faults {
namespace {

// The texts a failed load may show: those that name the record that did
// not read.
bool OnlyRecordErrors(const RecordingMessages& m) {
  for (const std::string& t : m.texts)
    if (t != "Error!  LTextBlock::LoadFromFile()" && t != "Error!  LSurface::LoadFromFile()")
      return false;
  return true;
}

TEST(WriteFaults, EveryRefusedWriteFailsTheSave) {
  Design d;
  for (const Path& p : Paths(d)) {
    auto clean = std::make_shared<FaultCounts>();
    HANDLE h = CreateFaultFile(clean, 0);
    ASSERT_TRUE(p.save(h, Plainly)) << p.name;
    // A save that reports success has handed every byte to the file: the
    // close has nothing left to write, so no failure there can follow a
    // success.
    const int writes = clean->writes;
    EXPECT_TRUE(CloseHandle(h)) << p.name;
    EXPECT_EQ(clean->writes, writes) << p.name;
    ASSERT_GE(writes, 1) << p.name;
    EXPECT_EQ(clean->bytes, SavedBytes([&](HANDLE m) { return p.save(m, Plainly); })) << p.name;

    for (int k = 1; k <= writes; ++k) {
      auto counts = std::make_shared<FaultCounts>();
      h = CreateFaultFile(counts, k);
      EXPECT_FALSE(p.save(h, Plainly)) << p.name << ": write " << k << " of " << writes;
      EXPECT_FALSE(CloseHandle(h)) << p.name << ": write " << k;
    }
    RecordProperty(p.name + " writes", writes);
  }
}

// A device that takes fewer bytes than it was given has lost the rest: a
// save reports success only when the file holds every byte of it,
// wherever in the file the short write falls.
TEST(WriteFaults, ShortWritesFailTheSave) {
  Design d;
  for (const Path& p : Paths(d)) {
    const std::vector<BYTE> whole = SavedBytes([&](HANDLE h) { return p.save(h, Plainly); });
    int cut = 0;
    for (std::size_t slice : {std::size_t{1}, std::size_t{7}, std::size_t{4099}}) {
      auto counts = std::make_shared<FaultCounts>();
      HANDLE h = CreateFaultFile(counts, 0, 0, 0, slice);
      const bool saved = p.save(h, Plainly);
      const bool closed = CloseHandle(h);
      cut += counts->bytes != whole;
      if (saved && closed) {
        EXPECT_EQ(counts->bytes, whole) << p.name << ", writes of at most " << slice;
      }
    }
    EXPECT_GE(cut, 2) << p.name << ": the slices cut no write short";
  }
}

// Reads as the device hands them out: whole, and in slices of a few
// records, so that a read fails in every part of the file.
constexpr std::size_t kReadSlices[] = {0, 256};
constexpr Into kLoadsInto[] = {Into::kFresh, Into::kHeld};

const char* NameOf(Into into) { return into == Into::kFresh ? "fresh" : "held"; }

TEST(ReadFaults, EveryFailedReadFailsTheLoad) {
  Design d;
  RecordingMessages messages;
  for (Into into : kLoadsInto) {
    for (const Path& p : Paths(d, into)) {
      const std::vector<BYTE> bytes = SavedBytes([&](HANDLE h) { return p.save(h, Plainly); });
      ASSERT_FALSE(bytes.empty()) << p.name;
      for (std::size_t slice : kReadSlices) {
        auto clean = std::make_shared<FaultCounts>();
        clean->bytes = bytes;
        HANDLE h = CreateFaultFile(clean, 0, 0, slice);
        ASSERT_TRUE(p.load(h, Plainly)) << p.name << ", slices of " << slice;
        CloseHandle(h);
        ASSERT_FALSE(LoadedBytes().empty()) << p.name;
        const int reads = clean->reads;
        ASSERT_GE(reads, 1) << p.name;

        const rectest::Registries before;
        for (int k = 1; k <= reads; ++k) {
          auto counts = std::make_shared<FaultCounts>();
          counts->bytes = bytes;
          h = CreateFaultFile(counts, 0, k, slice);
          EXPECT_FALSE(p.load(h, Plainly))
              << p.name << " into " << NameOf(into) << " objects: read " << k << " of " << reads
              << ", slices of " << slice;
          CloseHandle(h);
          EXPECT_TRUE(rectest::Registries() == before) << p.name << ": read " << k;
        }
        RecordProperty(p.name + " into " + NameOf(into) + " objects, reads, slices of " +
                           std::to_string(slice),
                       reads);
      }
    }
  }
  EXPECT_TRUE(OnlyRecordErrors(messages));
}

// Slices of odd sizes split every record and every block at another
// place: the load reads the whole file, into fresh or held objects, and
// gives what a load from memory gives; a failed read among them still
// fails it (a sample of them: the slices make many reads).
constexpr std::size_t kOddSlices[] = {1, 7, 61, 4099};
constexpr int kSampledFailures = 24;

TEST(ReadFaults, OddSlicesReadTheWholeFile) {
  Design d;
  RecordingMessages messages;
  for (Into into : kLoadsInto) {
    for (const Path& p : Paths(d, into)) {
      const std::vector<BYTE> bytes = SavedBytes([&](HANDLE h) { return p.save(h, Plainly); });
      HANDLE memory = quorl::CreateMemoryFile(bytes);
      ASSERT_TRUE(p.load(memory, Plainly)) << p.name;
      CloseHandle(memory);
      const std::vector<BYTE> fromMemory = LoadedBytes();
      for (std::size_t slice : kOddSlices) {
        auto clean = std::make_shared<FaultCounts>();
        clean->bytes = bytes;
        HANDLE h = CreateFaultFile(clean, 0, 0, slice);
        EXPECT_TRUE(p.load(h, Plainly))
            << p.name << " into " << NameOf(into) << " objects, slices of " << slice;
        CloseHandle(h);
        EXPECT_EQ(LoadedBytes(), fromMemory)
            << p.name << " into " << NameOf(into) << " objects, slices of " << slice;
        const int reads = clean->reads;
        for (int k = 1; k <= reads; k += std::max(1, reads / kSampledFailures)) {
          auto counts = std::make_shared<FaultCounts>();
          counts->bytes = bytes;
          h = CreateFaultFile(counts, 0, k, slice);
          EXPECT_FALSE(p.load(h, Plainly))
              << p.name << ": read " << k << " of " << reads << ", slices of " << slice;
          CloseHandle(h);
        }
      }
    }
  }
  EXPECT_TRUE(OnlyRecordErrors(messages));
}

}  // namespace
}  // namespace faults
