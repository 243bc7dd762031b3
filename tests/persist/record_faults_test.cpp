// Saves on a file that refuses a write, and loads of streams that end
// early, fail to read or announce more than they hold: every one reports 0,
// none crashes, and what a failed load made is left for its owner to
// delete (or, for textures and surfaces no region wears, released).
#include "layer_fixture.h"
#include "record_bytes.h"

#include <quorl/geometry/LSpline.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>

#include <support/fault_file.h>
#include <support/lattice_layer.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace rectest;
using quorl::test::CreateFaultFile;
using quorl::test::FaultCounts;

namespace {

// The texts a load may show: those of the text block and surface records.
bool AllowedMessages(const RecordingMessages& m) {
  for (const std::string& t : m.texts)
    if (t != "Error!  LTextBlock::LoadFromFile()" && t != "Error!  LSurface::LoadFromFile()")
      return false;
  return true;
}

// Loads bytes into a new layer and deletes it; the load's result.
int LoadAndDelete(const std::vector<BYTE>& bytes, Form form) {
  auto* layer = new LLayer();
  const int result = Loaded(bytes, [&](HANDLE h) { return Load(*layer, form, h); });
  DeleteLayer(layer);
  return result;
}

TEST(SaveFaults, EveryRefusedWriteOfALayerStreamFailsTheSave) {
  // Some 4 MB in either form: a save writes blocks of up to a megabyte.
  std::unique_ptr<LLayer> layer(quorl::test::MakeLatticeLayer({15000, 22500, 3000, 7}, 60));
  for (Form form : {Form::kPlain, Form::kExtended}) {
    auto clean = std::make_shared<FaultCounts>();
    HANDLE h = CreateFaultFile(clean, 0);
    ASSERT_EQ(Save(*layer, form, h), 1);
    EXPECT_TRUE(CloseHandle(h));
    // The stream is large enough for the device to see several writes.
    ASSERT_GE(clean->writes, 4) << Name(form);
    for (int k = 1; k <= clean->writes; ++k) {
      auto counts = std::make_shared<FaultCounts>();
      h = CreateFaultFile(counts, k);
      EXPECT_EQ(Save(*layer, form, h), 0) << Name(form) << " write " << k;
      EXPECT_FALSE(CloseHandle(h)) << Name(form) << " write " << k;
    }
  }
}

TEST(SaveFaults, ARefusedWriteFailsEverySave) {
  SampleLayer sample;
  LSpline spline;
  for (int i = 0; i < 3; ++i) spline.AddCtlPoint(sample.layer->m_aPoints[i]);
  LEnviroment environment;
  LLight light;
  LTexture* fabric = sample.quad->m_pTexture;
  const std::pair<const char*, std::function<int(HANDLE)>> saves[] = {
      {"point", [&](HANDLE h) { return sample.layer->m_aPoints[0]->SaveToFile(h, 1, 2); }},
      {"curve", [&](HANDLE h) { return sample.bezier1->SaveToFile(h, 1, 2); }},
      {"region", [&](HANDLE h) { return sample.quad->SaveToFile(h, 1, 2); }},
      {"piece", [&](HANDLE h) { return sample.piece->SaveToFile(h, 1, 2); }},
      {"text", [&](HANDLE h) { return sample.layer->m_aTextBlocks[0]->SaveToFile(h, 1, 2); }},
      {"dye", [&](HANDLE h) { return static_cast<LDye*>(fabric->GetAt(0))->SaveToFile(h, 1, 2); }},
      {"texture", [&](HANDLE h) { return fabric->SaveToFile(h, 1, 2); }},
      {"surface", [&](HANDLE h) { return sample.relief->SaveToFile(h, 1, 2); }},
      {"spline", [&](HANDLE h) { return spline.SaveToFile(h, 1, 2); }},
      {"light", [&](HANDLE h) { return light.SaveToFile(h, 1, 2); }},
      {"environment", [&](HANDLE h) { return environment.SaveToFile(h, 1, 2); }},
      {"plain layer", [&](HANDLE h) { return sample.layer->SaveToFile(h, 1, 2); }},
      {"extended layer", [&](HANDLE h) { return sample.layer->SaveToFileEx(h, 1, 2); }},
  };
  for (const auto& [name, save] : saves) {
    // Each fits the handle's buffer: its one device write is the one that
    // fails, and the save must say so.
    auto counts = std::make_shared<FaultCounts>();
    HANDLE h = CreateFaultFile(counts, 1);
    EXPECT_EQ(save(h), 0) << name;
    EXPECT_EQ(counts->writes, 1) << name;
    CloseHandle(h);
  }
}

TEST(LoadFaults, LayerStreamEndingAnywhereFailsAndLeavesADeletableLayer) {
  std::vector<BYTE> streams[2];
  {
    SampleLayer sample;
    streams[0] = SavedLayer(*sample.layer, Form::kPlain);
    streams[1] = SavedLayer(*sample.layer, Form::kExtended);
  }
  const Registries before;
  RecordingMessages messages;
  for (Form form : {Form::kPlain, Form::kExtended}) {
    const auto& full = streams[form == Form::kPlain ? 0 : 1];
    ASSERT_EQ(LoadAndDelete(full, form), 1);
    for (std::size_t length = 0; length < full.size(); ++length) {
      const std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
      ASSERT_EQ(LoadAndDelete(cut, form), 0) << Name(form) << " cut at " << length;
      ASSERT_TRUE(Registries() == before) << Name(form) << " cut at " << length;
    }
  }
  EXPECT_TRUE(AllowedMessages(messages));
}

// A refused read fails the load, unless it was the read past the stream's
// end that looks for what follows the last region: the layer is then whole.
TEST(LoadFaults, RefusedReadNeverGivesAPartialLayer) {
  std::vector<BYTE> bytes;
  {
    std::unique_ptr<LLayer> layer(quorl::test::MakeLatticeLayer({800, 1200, 150, 3}, 40));
    bytes = SavedLayer(*layer, Form::kExtended);
  }
  auto clean = std::make_shared<FaultCounts>();
  clean->bytes = bytes;
  HANDLE h = CreateFaultFile(clean, 0);
  auto* layer = new LLayer();
  ASSERT_EQ(layer->LoadFromFileEx(h), 1);
  CloseHandle(h);
  DeleteLayer(layer);
  ASSERT_GE(clean->reads, 4);
  const Registries before;
  int failed = 0;
  for (int k = 1; k <= clean->reads; ++k) {
    auto counts = std::make_shared<FaultCounts>();
    counts->bytes = bytes;
    h = CreateFaultFile(counts, 0, k);
    layer = new LLayer();
    const int result = layer->LoadFromFileEx(h);
    CloseHandle(h);
    if (result == 1) {
      EXPECT_EQ(SavedLayer(*layer, Form::kExtended), bytes) << "read " << k;
    }
    failed += result == 0;
    DeleteLayer(layer);
    EXPECT_TRUE(Registries() == before) << "read " << k;
  }
  EXPECT_GE(failed, clean->reads - 1);
}

// A record's bytes and a load of it into a fresh object.
struct RecordCase {
  const char* name;
  std::vector<BYTE> bytes;
  std::function<int(HANDLE)> load;
};

// Every record kind, saved from the sample layer and its fabrics, with a
// loader into a fresh object of its kind.
std::vector<RecordCase> RecordCases(SampleLayer& sample, LLayer& into) {
  auto saved = [](auto& object) {
    return Saved([&](HANDLE h) { return object.SaveToFile(h, 1, 2); });
  };
  LSpline spline;
  for (int i = 0; i < 3; ++i) spline.AddCtlPoint(sample.layer->m_aPoints[i]);
  LEnviroment environment;
  return {
      {"point", saved(*sample.layer->m_aPoints[0]),
       [](HANDLE h) { return LPoint().LoadFromFile(h); }},
      {"curve", saved(*sample.bezier1),
       [&into](HANDLE h) { return (new LCurve(&into, 0))->LoadFromFile(h); }},
      {"region", saved(*sample.quad),
       [&into](HANDLE h) { return (new LRgn(&into, 0))->LoadFromFile(h); }},
      {"piece", saved(*sample.piece),
       [&into](HANDLE h) { return (new LTexturePiece(&into))->LoadFromFile(h); }},
      {"text", saved(*sample.layer->m_aTextBlocks[1]),
       [](HANDLE h) { return LTextBlock().LoadFromFile(h); }},
      {"texture", saved(*sample.quad->m_pTexture),
       [](HANDLE h) { return LTexture(nullptr).LoadFromFile(h); }},
      {"surface", saved(*sample.relief), [](HANDLE h) { return LSurface().LoadFromFile(h); }},
      {"spline", saved(spline),
       [](HANDLE h) {
         LSpline s;
         const int r = s.LoadFromFile(h);
         for (int i = 0; i < s.m_aCtlPts.GetSize(); ++i) delete s.m_aCtlPts.GetAt(i);
         return r;
       }},
      {"light", saved(*environment.m_aLights.GetAt(0)),
       [](HANDLE h) { return LLight().LoadFromFile(h); }},
      {"environment", saved(environment), [](HANDLE h) { return LEnviroment().LoadFromFile(h); }},
  };
}

TEST(LoadFaults, RecordEndingAnywhereFails) {
  // The loads' regions wear the sample's surfaces: the sample (and its
  // surfaces) goes first.
  LLayer into;
  SampleLayer sample;
  RecordingMessages messages;
  for (const RecordCase& c : RecordCases(sample, into)) {
    ASSERT_EQ(Loaded(c.bytes, c.load), 1) << c.name;
    for (std::size_t length = 0; length < c.bytes.size(); ++length) {
      const std::vector<BYTE> cut(c.bytes.begin(),
                                  c.bytes.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_EQ(Loaded(cut, c.load), 0) << c.name << " cut at " << length;
    }
  }
  EXPECT_TRUE(AllowedMessages(messages));
}

// A count or length field set to a huge value: the load fails at once,
// without allocating for what cannot follow.
TEST(LoadFaults, CountsBeyondTheFileFailTheLoad) {
  // The loads' regions wear the sample's surfaces: the sample (and its
  // surfaces) goes first.
  LLayer into;
  SampleLayer sample;
  auto cases = RecordCases(sample, into);
  auto find = [&](const std::string& name) -> RecordCase& {
    for (RecordCase& c : cases)
      if (name == c.name) return c;
    throw std::logic_error(name);
  };
  const std::vector<BYTE> plain = SavedLayer(*sample.layer, Form::kPlain);
  const std::vector<BYTE> extended = SavedLayer(*sample.layer, Form::kExtended);
  // The extended stream's list counts and first texture: after the 72-byte
  // header, the 11-byte name and the two blocks of 5 and 0 bytes.
  constexpr std::size_t kTextureCount = 72 + 11 + 4 + 5 + 4;
  constexpr std::size_t kFirstTexture = kTextureCount + 4 + 4;
  struct Patch {
    const char* what;
    std::vector<BYTE> bytes;
    std::function<int(HANDLE)> load;
    std::size_t offset;
  };
  auto layer_load = [](Form form) {
    return [form](HANDLE h) {
      auto* layer = new LLayer();
      const int r = Load(*layer, form, h);
      DeleteLayer(layer);
      return r;
    };
  };
  const Patch patches[] = {
      {"layer name length", plain, layer_load(Form::kPlain), 20},
      {"layer points", plain, layer_load(Form::kPlain), 40},
      {"layer curves", extended, layer_load(Form::kExtended), 44},
      {"layer regions", extended, layer_load(Form::kExtended), 48},
      {"layer text blocks", plain, layer_load(Form::kPlain), 60},
      {"layer block size", plain, layer_load(Form::kPlain), 72 + 11},
      {"stream textures", extended, layer_load(Form::kExtended), kTextureCount},
      {"stream texture's dyes", extended, layer_load(Form::kExtended), kFirstTexture + 16},
      {"stream texture's name", extended, layer_load(Form::kExtended), kFirstTexture + 48},
      {"region border", find("region").bytes, find("region").load, 20},
      {"texture dyes", find("texture").bytes, find("texture").load, 16},
      {"dye pattern width", find("texture").bytes, find("texture").load, 48 + 4 + 5 + 64},
      {"dye image height", find("texture").bytes, find("texture").load, 48 + 4 + 5 + 84},
      {"surface rows", find("surface").bytes, find("surface").load, 16},
      {"surface columns", find("surface").bytes, find("surface").load, 20},
      {"spline points", find("spline").bytes, find("spline").load, 16},
      {"environment lights", find("environment").bytes, find("environment").load, 44},
      {"text length", find("text").bytes, find("text").load, 20},
  };
  RecordingMessages messages;
  for (const Patch& p : patches) {
    for (DWORD huge : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u}) {
      auto bytes = p.bytes;
      ASSERT_LE(p.offset + 4, bytes.size()) << p.what;
      std::memcpy(bytes.data() + p.offset, &huge, 4);
      const Registries registered;
      EXPECT_EQ(Loaded(bytes, p.load), 0) << p.what << " " << huge;
      // A layer load releases what it made; a single region keeps the
      // default texture it was given in the test's layer.
      if (p.bytes == plain || p.bytes == extended) {
        EXPECT_TRUE(Registries() == registered) << p.what << " " << huge;
      }
    }
  }
  EXPECT_TRUE(AllowedMessages(messages));
}

}  // namespace
