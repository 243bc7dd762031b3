// Design files: what a round trip keeps, and how damaged files are refused
// (part, record and offset named, nothing built, the caller's design kept),
// the same fault from the library and from `quorl info`.
#include "cli_fixture.h"

#include "cli_support.h"
#include "commands.h"

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/module/module.h>
#include <quorl/persist/load_fault.h>
#include <quorl/platform/file.h>
#include <quorl/platform/whole_file.h>
#include <quorl/surface/LSurface.h>

#include <cstring>
#include <limits>
#include <random>

namespace clitest {
namespace {

using quorl::Design;
using quorl::LoadFault;

// The sample as the previous release of the format (1.0) wrote it.
const std::string kFormat10Sample = std::string(QUORL_TEST_DATA_DIR) + "/sample-1.0.quorl";

std::string Describe(const LoadFault* fault) {
  return fault ? fault->Describe() : "no fault noted";
}

class DesignFile : public SampleTest {
 protected:
  std::unique_ptr<Design> Load(const std::vector<BYTE>& bytes) {
    auto d = std::make_unique<Design>();
    if (d->Load(bytes.data(), bytes.size())) {
      EXPECT_EQ(quorl::LastLoadFault(), nullptr) << "a load that succeeded leaves no fault";
      return d;
    }
    ADD_FAILURE() << Describe(quorl::LastLoadFault());
    return nullptr;
  }
};

TEST_F(DesignFile, SavesTheSameBytesAfterALoad) {
  std::unique_ptr<Design> loaded = Load(m_bytes);
  ASSERT_TRUE(loaded);
  std::vector<BYTE> again;
  std::string error;
  ASSERT_TRUE(loaded->Save(again, &error)) << error;
  ASSERT_EQ(again.size(), m_bytes.size());
  const auto diff = std::mismatch(again.begin(), again.end(), m_bytes.begin());
  EXPECT_TRUE(diff.first == again.end())
      << "first difference at byte " << diff.first - again.begin();
}

// A loaded design owns every texture and surface its load made: none is
// left registered once it is gone.
TEST_F(DesignFile, LeavesNoFabricBehindWhenDeleted) {
  const int textures = LLayer::DBTexture.GetSize(), surfaces = LLayer::DBSurface.GetSize();
  std::unique_ptr<Design> d = Load(m_bytes);
  ASSERT_TRUE(d);
  EXPECT_EQ(LLayer::DBTexture.GetSize(), textures + 6);  // the front layer's five, the eyelet's
  EXPECT_EQ(LLayer::DBSurface.GetSize(), surfaces + 1);
  d.reset();
  EXPECT_EQ(LLayer::DBTexture.GetSize(), textures);
  EXPECT_EQ(LLayer::DBSurface.GetSize(), surfaces);
}

TEST_F(DesignFile, RoundTripKeepsEveryPartOfTheDesign) {
  std::unique_ptr<Design> d = Load(m_bytes);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Layers().size(), 1u);
  LLayer& front = *d->Layers()[0];
  const LLayer& original = *m_sample.Layers()[0];
  EXPECT_EQ(front.m_aPoints.GetSize(), original.m_aPoints.GetSize());
  EXPECT_EQ(front.m_aCurves.GetSize(), original.m_aCurves.GetSize());
  ASSERT_EQ(front.m_aRgns.GetSize(), original.m_aRgns.GetSize());
  int buttons = 0, pieces = 0, surfaces = 0, patterns = 0;
  for (int i = 0; i < front.m_aRgns.GetSize(); ++i) {
    LRgn* r = front.m_aRgns[i];
    EXPECT_EQ(r->GetClassType(), original.m_aRgns[i]->GetClassType()) << "region " << i;
    buttons += dynamic_cast<LButton*>(r) != nullptr;
    pieces += dynamic_cast<LTexturePiece*>(r) != nullptr;
    surfaces += r->m_pSurface != nullptr;
    EXPECT_TRUE(r->IsBorderValid()) << "region " << i;
    ASSERT_TRUE(r->m_pTexture);
    for (int j = 0; j < r->m_pTexture->GetSize(); ++j)
      patterns += static_cast<LDye*>(r->m_pTexture->GetAt(j))->m_bPattern != 0;
  }
  EXPECT_EQ(buttons, 4);
  EXPECT_EQ(pieces, 1);
  EXPECT_EQ(surfaces, 1);
  // Shared fabrics stay shared: the buttons wear one texture, the swatch the panel's.
  EXPECT_EQ(front.m_aRgns[4]->m_pTexture, front.m_aRgns[7]->m_pTexture);
  EXPECT_EQ(front.m_aRgns[0]->m_pTexture, front.m_aRgns[8]->m_pTexture);
  EXPECT_EQ(patterns, 4);  // panel, band, fold mask, swatch (the panel's)

  ASSERT_EQ(front.m_aTextBlocks.GetSize(), 2);
  EXPECT_STREQ(front.m_aTextBlocks[1]->m_strText.GetString(), "前片 · 纯棉格子布");
  ASSERT_TRUE(d->Background());
  EXPECT_EQ(d->Background()->m_aRgns.GetSize(), 1);
  EXPECT_EQ(d->Environment().m_aLights.GetSize(), 2);
  EXPECT_EQ(d->SizeTable().GetGroupNum(), 3);
  EXPECT_STREQ(d->SizeTable().GetItemName(2), "hip");
  ASSERT_EQ(d->Formulas().size(), 2u);
  LFormula::pSizeTable = &d->SizeTable();
  EXPECT_DOUBLE_EQ(d->Formulas()[1].Value(2, 0).m_dValue, 1020.0 / 4 + 20);  // L hip / 4 + 2 cm
  LFormula::pSizeTable = nullptr;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Each damage is found where it is: the step, the record and its offset.
struct Damage {
  const char* name;
  const char* step;
  const char* record;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFile : public DesignFile {
 protected:
  // Applies the named damage to a copy of the sample; `at` receives the
  // offset the fault must name.
  std::vector<BYTE> Damaged(const std::string& name, std::uint64_t& at) const {
    std::vector<BYTE> b = m_bytes;
    const auto put = [&](std::size_t offset, DWORD v) {
      std::memcpy(b.data() + offset, &v, sizeof v);
    };
    const auto putDouble = [&](std::size_t offset, double v) {
      std::memcpy(b.data() + offset, &v, sizeof v);
    };
    if (name == "magic") {
      b[3] = 'X';
      at = 0;
    } else if (name == "section tag") {
      at = 16;
      b[at] = 'Q';
    } else if (name == "dye tag") {
      at = FindTag("DYE", FindTag("LAYER", 0, 1));  // the front layer's first dye
      b[at + 1] = 'I';
    } else if (name == "dye pattern size") {
      at = FindTag("DYE", FindTag("LAYER", 0, 1));
      put(at + 64, 0x7FFFFFF0);  // a pattern far wider than the file
    } else if (name == "region texture index") {
      at = FindTag("REGION", FindTag("LAYER", 0, 1));  // the panel: no tail, 10 border curves
      DWORD border = 0;
      std::memcpy(&border, b.data() + at + 20, sizeof border);
      put(at + 52 + 4 * border, 99);
    } else if (name == "piece class on a region" || name == "unknown class") {
      // The front layer's class list stands just before its LAYER record:
      // a count and one class per region, the panel's first.
      const std::size_t layer = FindTag("LAYER", 0, 1);
      const std::size_t panelClass = layer - 4 * 9;
      const bool piece = name == "piece class on a region";
      put(panelClass, piece ? 2 : 7);  // 2: a texture piece
      at = piece ? layer : panelClass;
    } else if (name == "surface grid") {
      at = FindTag("GRAD");
      put(at + 16, 1000);
    } else if (name == "text length") {
      at = FindTag("TEXT", FindTag("LAYER", 0, 1), 1);
      put(at + 20, 1 << 20);
    } else if (name == "light count") {
      const std::size_t env = FindTag("ENV");
      put(env + 44, 3);  // one light more than the section holds
      at = env;
    } else if (name == "point at infinity") {
      at = FindTag("POINT", FindTag("LAYER", 0, 1));
      putDouble(at + 16, kInfinity);
    } else if (name == "background point NaN") {
      at = FindTag("POINT");  // the background layer's first
      putDouble(at + 24, kNotANumber);
    } else if (name == "curve offset NaN") {
      at = FindTag("CURVE", FindTag("LAYER", 0, 1));
      putDouble(at + 64 + 4 + 16, kNotANumber);  // after the style and the four indices
    } else if (name == "dye zoom infinite") {
      at = FindTag("DYE", FindTag("LAYER", 0, 1));
      putDouble(at + 16, -kInfinity);
    } else if (name == "text bound NaN") {
      at = FindTag("TEXT", FindTag("LAYER", 0, 1), 1);
      putDouble(at + 32, kNotANumber);
    } else if (name == "light position infinite") {
      at = FindTag("LIGHT");
      const float inf = std::numeric_limits<float>::infinity();
      std::memcpy(b.data() + at + 40, &inf, sizeof inf);
    } else if (name == "trailing bytes") {
      at = b.size();
      b.push_back(0);
    }
    return b;
  }
};

class EachDamage : public DamagedFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(EachDamage, IsNamedWithItsPartRecordAndOffset) {
  std::uint64_t at = 0;
  const std::vector<BYTE> bytes = Damaged(GetParam().name, at);
  Design kept;
  ASSERT_TRUE(kept.Load(m_bytes.data(), m_bytes.size()));
  const int textures = LLayer::DBTexture.GetSize(), surfaces = LLayer::DBSurface.GetSize();
  ASSERT_FALSE(kept.Load(bytes.data(), bytes.size()));
  const LoadFault* fault = quorl::LastLoadFault();
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->part, GetParam().step) << fault->Describe();
  EXPECT_EQ(fault->record, GetParam().record) << fault->Describe();
  EXPECT_EQ(fault->offset, at) << fault->Describe();
  EXPECT_EQ(kept.Layers().size(), 1u) << "the design that was there is kept";
  EXPECT_EQ(LLayer::DBTexture.GetSize(), textures) << "textures left behind";
  EXPECT_EQ(LLayer::DBSurface.GetSize(), surfaces) << "surfaces left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Sample, EachDamage,
    ::testing::Values(
        Damage{"magic", "header", ""}, Damage{"section tag", "section table", ""},
        Damage{"dye tag", "layer 1", "DYE"}, Damage{"dye pattern size", "layer 1", "DYE"},
        Damage{"region texture index", "layer 1", "REGION"},
        Damage{"piece class on a region", "layer 1", "LAYER"},
        Damage{"unknown class", "layer 1", ""}, Damage{"surface grid", "layer 1", "GRAD"},
        Damage{"text length", "layer 1", "TEXT"}, Damage{"light count", "environment", "ENV"},
        Damage{"point at infinity", "layer 1", "POINT"},
        Damage{"background point NaN", "background layer", "POINT"},
        Damage{"curve offset NaN", "layer 1", "CURVE"},
        Damage{"dye zoom infinite", "layer 1", "DYE"}, Damage{"text bound NaN", "layer 1", "TEXT"},
        Damage{"light position infinite", "environment", "LIGHT"},
        Damage{"trailing bytes", "section table", ""}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

// The fault of a damaged file, from the library and as `quorl info` prints it.
struct Verdict {
  bool loaded = false;
  std::string library;  // the library's description of the fault
  std::string info;     // what `quorl info` printed
  int infoCode = 0;
};

class DamageTable : public DamagedFile {
 protected:
  Verdict Judge(const std::vector<BYTE>& bytes) {
    Verdict v;
    Design d;
    v.loaded = d.Load(bytes.data(), bytes.size()) != 0;
    if (!v.loaded) v.library = Describe(quorl::LastLoadFault());
    const Outcome o = RunCommand(quorl::cli::RunInfo, {Write("damaged.quorl", bytes)});
    v.infoCode = o.code;
    v.info = o.out + o.err;
    return v;
  }
  // The library and `quorl info` agree: a sound file is sound to both, a
  // damaged one is refused by both with the same fault.
  void ExpectAgreement(const std::vector<BYTE>& bytes, const std::string& what) {
    const Verdict v = Judge(bytes);
    if (v.loaded) {
      EXPECT_EQ(v.infoCode, quorl::cli::kExitOk) << what << "\n" << v.info;
      return;
    }
    EXPECT_EQ(v.infoCode, quorl::cli::kExitFailed) << what;
    EXPECT_TRUE(Has(v.info, "fault: " + v.library + "\n"))
        << what << ": the library says " << v.library << "\ninfo says " << v.info;
  }
};

// Cut anywhere, the file is refused at or before the cut, the same way by
// the library and `quorl info`, and nothing of it stays built.
TEST_F(DamageTable, CutAnywhereIsRefusedAtOrBeforeTheCut) {
  const int textures = LLayer::DBTexture.GetSize();
  for (std::size_t cut = 0; cut < m_bytes.size(); cut += cut < 64 ? 1 : 977) {
    const std::vector<BYTE> bytes(m_bytes.begin(),
                                  m_bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    Design d;
    ASSERT_FALSE(d.Load(bytes.data(), bytes.size())) << "cut at " << cut;
    const LoadFault* fault = quorl::LastLoadFault();
    ASSERT_TRUE(fault) << "cut at " << cut;
    EXPECT_LE(fault->offset, cut) << fault->Describe();
    EXPECT_TRUE(d.Layers().empty());
    if (cut % 5 == 0) ExpectAgreement(bytes, "cut at " + std::to_string(cut));
    if (HasFailure()) return;
  }
  EXPECT_EQ(LLayer::DBTexture.GetSize(), textures);
}

// Flipped bits (fixed seed) and every named damage: library and `quorl
// info` agree on each.
TEST_F(DamageTable, FlippedBitsAndNamedDamageGiveOneVerdict) {
  std::mt19937 random(18);
  std::uniform_int_distribution<std::size_t> byte(0, m_bytes.size() - 1);
  for (int i = 0; i < 60; ++i) {
    std::vector<BYTE> bytes = m_bytes;
    const std::size_t at = byte(random);
    const int bit = static_cast<int>(random() % 8);
    bytes[at] ^= static_cast<BYTE>(1 << bit);
    ExpectAgreement(bytes, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
    if (HasFailure()) return;
  }
  for (const char* name : {"magic", "section tag", "dye tag", "dye pattern size",
                           "region texture index", "piece class on a region", "unknown class",
                           "surface grid", "text length", "light count", "trailing bytes"}) {
    std::uint64_t at = 0;
    ExpectAgreement(Damaged(name, at), name);
  }
}

// Each record kind with its tag damaged where it first stands: the fault
// names that record at its offset, and `quorl info` says the same.
TEST_F(DamageTable, EachRecordKindIsNamedWhereItStands) {
  for (const char* tag :
       {"ENV", "LIGHT", "LAYER", "TEXTURE", "DYE", "GRAD", "POINT", "CURVE", "REGION", "TEXT"}) {
    std::vector<BYTE> bytes = m_bytes;
    const std::size_t at = FindTag(tag);
    bytes[at + 1] ^= 0x20;
    Design d;
    ASSERT_FALSE(d.Load(bytes.data(), bytes.size())) << tag;
    const LoadFault* fault = quorl::LastLoadFault();
    ASSERT_TRUE(fault) << tag;
    EXPECT_EQ(fault->record, tag) << fault->Describe();
    EXPECT_EQ(fault->offset, at) << fault->Describe();
    ExpectAgreement(bytes, tag);
  }
  // The size table and formulas are archives: a damaged one is named by
  // its section.
  for (const char* section : {"SIZE", "FORM"}) {
    std::vector<BYTE> bytes = m_bytes;
    const std::size_t at =
        std::search(bytes.begin(), bytes.end(), section, section + 4) - bytes.begin();
    DWORD shorter = 0;
    std::memcpy(&shorter, bytes.data() + at + 4, sizeof shorter);
    shorter -= 1;  // the body ends a byte early: its last byte is read as the next section's
    std::memcpy(bytes.data() + at + 4, &shorter, sizeof shorter);
    Design d;
    ASSERT_FALSE(d.Load(bytes.data(), bytes.size())) << section;
    EXPECT_EQ(quorl::LastLoadFault()->part,
              std::string(section) == "SIZE" ? "size table" : "formulas")
        << quorl::LastLoadFault()->Describe();
    ExpectAgreement(bytes, section);
  }
}

// Counts far larger than the file: each refused, the same by both.
TEST_F(DamageTable, CountsTooLargeAreRefused) {
  const std::size_t layer = FindTag("LAYER", 0, 1);
  const struct {
    const char* what;
    std::size_t at;
  } counts[] = {
      {"section count", 12},
      {"layer points", layer + 40},
      {"layer curves", layer + 44},
      {"layer regions", layer + 48},
      {"texture dyes", FindTag("TEXTURE", layer) + 16},
      {"region border", FindTag("REGION", layer) + 20},
      {"grid rows", FindTag("GRAD") + 16},
      {"environment lights", FindTag("ENV") + 44},
      {"class list", layer - 4 * 10},
  };
  for (const auto& c : counts) {
    std::vector<BYTE> bytes = m_bytes;
    const DWORD huge = 0x80000000u;
    std::memcpy(bytes.data() + c.at, &huge, sizeof huge);
    Design d;
    EXPECT_FALSE(d.Load(bytes.data(), bytes.size())) << c.what;
    ExpectAgreement(bytes, c.what);
  }
}

// From an open handle, the design is read from the handle's position on.
TEST_F(DesignFile, LoadsFromAHandleAtItsPosition) {
  std::vector<BYTE> bytes = {'j', 'u', 'n', 'k'};
  bytes.insert(bytes.end(), m_bytes.begin(), m_bytes.end());
  HANDLE file = quorl::CreateMemoryFile(bytes);
  SetFilePointer(file, 4, nullptr, FILE_BEGIN);
  Design d;
  EXPECT_TRUE(d.Load(file)) << Describe(quorl::LastLoadFault());
  EXPECT_EQ(d.Layers().size(), 1u);
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  EXPECT_FALSE(d.Load(file));
  EXPECT_EQ(Describe(quorl::LastLoadFault()), "header, byte 0: this is not a design file");
  EXPECT_EQ(d.Layers().size(), 1u) << "a failed load keeps the design";
  CloseHandle(file);
}

// A design the module was told of tells it again when a load replaces its
// layers, and the module forgets it when it goes.
TEST_F(DesignFile, ALoadIntoAToldDesignTellsTheModuleAgain) {
  auto d = std::make_unique<Design>();
  ASSERT_TRUE(d->Load(m_bytes.data(), m_bytes.size()));
  d->TellModule();
  LLayer* first = d->Layers()[0].get();
  EXPECT_EQ(GetLayerIndex(first), 0u);
  ASSERT_TRUE(d->Load(m_bytes.data(), m_bytes.size()));
  EXPECT_NE(d->Layers()[0].get(), first);
  EXPECT_EQ(GetLayerIndex(d->Layers()[0].get()), 0u);
  d.reset();
  // A list still told would be read after it went (the sanitizer build
  // catches that); an untold one lists nothing.
  LLayer other;
  EXPECT_EQ(GetLayerIndex(&other), 0xFFFFFFFFu);
}

// A file of format 1.0, as the previous release wrote it, loads and saves
// to the same bytes but for the minor version, which is now 1.
TEST_F(DesignFile, Format10FilesLoadUnchanged) {
  Design d;
  ASSERT_TRUE(d.Load(kFormat10Sample.c_str())) << Describe(quorl::LastLoadFault());
  EXPECT_EQ(d.MillimetresPerUnit(), quorl::kDefaultMillimetresPerUnit);
  std::vector<BYTE> saved;
  ASSERT_TRUE(d.Save(saved));
  std::vector<BYTE> old;
  ASSERT_TRUE(quorl::ReadWholeFile(kFormat10Sample.c_str(), 1 << 30, old));
  ASSERT_EQ(saved.size(), old.size());
  EXPECT_EQ(old[10], 0);
  EXPECT_EQ(saved[10], 1);
  old[10] = 1;
  EXPECT_TRUE(saved == old);
}

// The unit: left out at its default (readers of 1.0 still read such a file),
// stored and read back otherwise; a damaged unit is refused.
TEST_F(DesignFile, UnitIsStoredWhenNotTheDefault) {
  std::vector<BYTE> saved;
  ASSERT_TRUE(m_sample.SetMillimetresPerUnit(25.4));
  ASSERT_TRUE(m_sample.Save(saved));
  EXPECT_EQ(saved.size(), m_bytes.size() + 8 + sizeof(double));
  std::unique_ptr<Design> d = Load(saved);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->MillimetresPerUnit(), 25.4);

  EXPECT_FALSE(m_sample.SetMillimetresPerUnit(0));
  EXPECT_FALSE(m_sample.SetMillimetresPerUnit(std::nan("")));
  EXPECT_EQ(m_sample.MillimetresPerUnit(), 25.4);

  const std::string tag = "UNIT";
  const std::size_t unit =
      std::search(saved.begin(), saved.end(), tag.begin(), tag.end()) - saved.begin();
  ASSERT_LT(unit, saved.size());
  for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    std::vector<BYTE> damaged = saved;
    std::memcpy(damaged.data() + unit + 8, &bad, sizeof bad);
    Design refused;
    EXPECT_FALSE(refused.Load(damaged.data(), damaged.size())) << bad;
    EXPECT_EQ(Describe(quorl::LastLoadFault()),
              "unit, byte " + std::to_string(unit + 8) + ": the unit is not a length above 0");
  }
}

}  // namespace
}  // namespace clitest
