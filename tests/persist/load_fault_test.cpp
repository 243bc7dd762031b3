// What a failed load says: the record at fault, its offset from where the
// load started and why; the first fault of the load, forgotten by the next
// load that succeeds.
#include "layer_fixture.h"

#include <quorl/fill/LTexture.h>
#include <quorl/persist/load_fault.h>
#include <quorl/platform/file.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace rectest {
namespace {

// Loads a layer from the bytes (past `skip` bytes of something else), and
// gives the fault the load noted, or none.
std::optional<quorl::LoadFault> FaultOfLoad(const std::vector<BYTE>& bytes, Form form,
                                            DWORD skip = 0) {
  HANDLE h = quorl::CreateMemoryFile(bytes);
  SetFilePointer(h, static_cast<LONG>(skip), nullptr, FILE_BEGIN);
  auto* layer = new LLayer();
  const int loaded = Load(*layer, form, h);
  CloseHandle(h);
  DeleteLayer(layer);
  const quorl::LoadFault* fault = quorl::LastLoadFault();
  EXPECT_EQ(loaded != 0, fault == nullptr) << "a fault is noted exactly when the load fails";
  if (!fault) return std::nullopt;
  return *fault;
}

std::size_t TagAt(const std::vector<BYTE>& bytes, const char* tag, int n = 0) {
  const std::size_t length = std::strlen(tag) + 1;  // with the first padding zero
  for (std::size_t i = 0; i + length <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, tag, length) == 0 && n-- == 0) return i;
  ADD_FAILURE() << "no " << tag;
  return 0;
}

TEST(LoadFault, NamesTheRecordItsOffsetAndWhy) {
  SampleLayer sample;
  for (Form form : {Form::kPlain, Form::kExtended}) {
    const std::vector<BYTE> stream = SavedLayer(*sample.layer, form);
    std::vector<BYTE> badTag = stream;
    const std::size_t curve = TagAt(stream, "CURVE", 1);
    badTag[curve + 1] = 'X';
    auto fault = FaultOfLoad(badTag, form);
    ASSERT_TRUE(fault) << Name(form);
    EXPECT_EQ(fault->record, "CURVE") << Name(form);
    EXPECT_EQ(fault->offset, curve) << Name(form);
    EXPECT_EQ(fault->Describe(), "damaged CURVE record at byte " + std::to_string(curve) +
                                     ": another record stands here");

    // The counts in the LAYER record are checked against the bytes that
    // follow before anything is made for them.
    fault = FaultOfLoad(std::vector<BYTE>(stream.begin(), stream.begin() + 200), form);
    ASSERT_TRUE(fault) << Name(form);
    EXPECT_EQ(fault->Describe(),
              "damaged LAYER record at byte 0: the objects it counts run past the end")
        << Name(form);
  }
  // A texture cut before its last byte: its last dye is at fault.
  LTexture* fabric = sample.quad->m_pTexture;
  const std::vector<BYTE> texture = Saved([&](HANDLE h) { return fabric->SaveToFile(h, 1, 0); });
  const std::size_t lastDye = TagAt(texture, "DYE", fabric->GetSize() - 1);
  HANDLE h = quorl::CreateMemoryFile(std::vector<BYTE>(texture.begin(), texture.end() - 1));
  LTexture loaded(nullptr);
  EXPECT_FALSE(loaded.LoadFromFile(h));
  CloseHandle(h);
  const quorl::LoadFault* fault = quorl::LastLoadFault();
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->record, "DYE") << fault->Describe();
  EXPECT_EQ(fault->offset, lastDye) << fault->Describe();
}

// The offset counts from the start of the file, where the load starts
// further on.
TEST(LoadFault, OffsetsAreTheFilesFromWhereTheLoadStarts) {
  SampleLayer sample;
  std::vector<BYTE> stream = SavedLayer(*sample.layer, Form::kExtended);
  const std::size_t region = TagAt(stream, "REGION");
  stream[region] = 'r';
  std::vector<BYTE> file(100, 0);
  file.insert(file.end(), stream.begin(), stream.end());
  const auto fault = FaultOfLoad(file, Form::kExtended, 100);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->record, "REGION");
  EXPECT_EQ(fault->offset, 100 + region);
}

// A load that succeeds forgets the fault of the one before.
TEST(LoadFault, ASucceedingLoadLeavesNoFault) {
  SampleLayer sample;
  const std::vector<BYTE> stream = SavedLayer(*sample.layer, Form::kPlain);
  ASSERT_TRUE(FaultOfLoad(std::vector<BYTE>(stream.begin(), stream.begin() + 10), Form::kPlain));
  EXPECT_FALSE(FaultOfLoad(stream, Form::kPlain));
  EXPECT_EQ(quorl::LastLoadFault(), nullptr);
}

}  // namespace
}  // namespace rectest
