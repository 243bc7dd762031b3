// Design files: what a round trip keeps, and how damaged files are refused
// (step, record and offset named, nothing built, the caller's design kept).
#include "cli_fixture.h"

#include "design_format.h"
#include "design_scan.h"

#include <quorl/fill/LDye.h>

#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/surface/LSurface.h>

#include <quorl/platform/file.h>

#include <cstring>
#include <limits>

namespace clitest {
namespace {

using quorl::design::Design;
using quorl::design::DesignFault;
using quorl::design::EncodeDesign;
using quorl::design::LoadDesignBytes;

class DesignFile : public SampleTest {
 protected:
  std::unique_ptr<Design> Load(const std::vector<BYTE>& bytes) {
    std::unique_ptr<Design> d;
    DesignFault fault;
    EXPECT_TRUE(LoadDesignBytes(bytes, d, fault)) << fault.Describe();
    return d;
  }
};

TEST_F(DesignFile, SavesTheSameBytesAfterALoad) {
  std::unique_ptr<Design> loaded = Load(m_bytes);
  ASSERT_TRUE(loaded);
  std::vector<BYTE> again;
  std::string error;
  ASSERT_TRUE(EncodeDesign(*loaded, again, error)) << error;
  ASSERT_EQ(again.size(), m_bytes.size());
  const auto diff = std::mismatch(again.begin(), again.end(), m_bytes.begin());
  EXPECT_TRUE(diff.first == again.end()) << "first difference at byte " << diff.first - again.begin();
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
  ASSERT_EQ(d->layers.size(), 1u);
  LLayer& front = *d->layers[0];
  const LLayer& original = *m_sample.layers[0];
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
  ASSERT_TRUE(d->background);
  EXPECT_EQ(d->background->m_aRgns.GetSize(), 1);
  EXPECT_EQ(d->environment->m_aLights.GetSize(), 2);
  EXPECT_EQ(d->sizes.GetGroupNum(), 3);
  EXPECT_STREQ(d->sizes.GetItemName(2), "hip");
  ASSERT_EQ(d->formulas.size(), 2u);
  LFormula::pSizeTable = &d->sizes;
  EXPECT_DOUBLE_EQ(d->formulas[1].Value(2, 0).m_dValue, 1020.0 / 4 + 20);  // L hip / 4 + 2 cm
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
    const auto put = [&](std::size_t offset, DWORD v) { std::memcpy(b.data() + offset, &v, sizeof v); };
    const auto putDouble = [&](std::size_t offset, double v) { std::memcpy(b.data() + offset, &v, sizeof v); };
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
      put(panelClass, piece ? quorl::design::kClassTexturePiece : 7);
      at = piece ? FindTag("REGION", layer) : panelClass;
    } else if (name == "surface grid") {
      at = FindTag("GRAD");
      put(at + 16, 1000);
    } else if (name == "text length") {
      at = FindTag("TEXT", FindTag("LAYER", 0, 1), 1);
      put(at + 20, 1 << 20);
    } else if (name == "light count") {
      const std::size_t env = FindTag("ENV");
      put(env + 44, 3);  // one light more than the section holds
      at = FindTag("ENV") + 112 + 2 * 104;  // where the third would start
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

TEST_P(EachDamage, IsNamedWithItsStepRecordAndOffset) {
  std::uint64_t at = 0;
  const std::vector<BYTE> bytes = Damaged(GetParam().name, at);
  const int textures = LLayer::DBTexture.GetSize(), surfaces = LLayer::DBSurface.GetSize();
  auto kept = std::make_unique<Design>();
  Design* before = kept.get();
  DesignFault fault;
  ASSERT_FALSE(LoadDesignBytes(bytes, kept, fault));
  EXPECT_EQ(kept.get(), before) << "the caller's design is replaced";
  EXPECT_EQ(fault.step, GetParam().step) << fault.Describe();
  EXPECT_EQ(fault.record, GetParam().record) << fault.Describe();
  EXPECT_EQ(fault.offset, at) << fault.Describe();
  EXPECT_EQ(LLayer::DBTexture.GetSize(), textures) << "textures left behind";
  EXPECT_EQ(LLayer::DBSurface.GetSize(), surfaces) << "surfaces left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Sample, EachDamage,
    ::testing::Values(Damage{"magic", "header", ""}, Damage{"section tag", "section table", ""},
                      Damage{"dye tag", "layer 1", "DYE"}, Damage{"dye pattern size", "layer 1", "DYE"},
                      Damage{"region texture index", "layer 1", "REGION"},
                      Damage{"piece class on a region", "layer 1", "REGION"},
                      Damage{"unknown class", "layer 1", ""}, Damage{"surface grid", "layer 1", "GRAD"}, Damage{"text length", "layer 1", "TEXT"},
                      Damage{"light count", "environment", "LIGHT"},
                      Damage{"point at infinity", "layer 1", "POINT"},
                      Damage{"background point NaN", "background layer", "POINT"},
                      Damage{"curve offset NaN", "layer 1", "CURVE"}, Damage{"dye zoom infinite", "layer 1", "DYE"},
                      Damage{"text bound NaN", "layer 1", "TEXT"},
                      Damage{"light position infinite", "environment", "LIGHT"},
                      Damage{"trailing bytes", "section table", ""}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

// Cut anywhere, the file is refused at or before the cut, and nothing of
// it stays built.
TEST_F(DamagedFile, CutAnywhereIsRefusedAtOrBeforeTheCut) {
  const int textures = LLayer::DBTexture.GetSize();
  for (std::size_t cut = 0; cut < m_bytes.size(); cut += cut < 64 ? 1 : 131) {
    const std::vector<BYTE> bytes(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    std::unique_ptr<Design> d;
    DesignFault fault;
    ASSERT_FALSE(LoadDesignBytes(bytes, d, fault)) << "cut at " << cut;
    EXPECT_FALSE(d);
    EXPECT_LE(fault.offset, cut) << fault.Describe();
  }
  EXPECT_EQ(LLayer::DBTexture.GetSize(), textures);
}

// From an open handle, the design is read from the handle's position on.
TEST_F(DesignFile, LoadsFromAHandleAtItsPosition) {
  std::vector<BYTE> bytes = {'j', 'u', 'n', 'k'};
  bytes.insert(bytes.end(), m_bytes.begin(), m_bytes.end());
  HANDLE file = quorl::CreateMemoryFile(bytes);
  SetFilePointer(file, 4, nullptr, FILE_BEGIN);
  std::unique_ptr<Design> d;
  DesignFault fault;
  EXPECT_TRUE(quorl::design::LoadDesign(file, d, fault)) << fault.Describe();
  EXPECT_TRUE(d);
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  EXPECT_FALSE(quorl::design::LoadDesign(file, d, fault));
  EXPECT_EQ(fault.Describe(), "header, byte 0: this is not a design file");
  CloseHandle(file);
}

TEST_F(DesignFile, ScanListsTheRecordsOfEachLayer) {
  const quorl::design::DesignOutline o = quorl::design::ScanDesign(m_bytes);
  ASSERT_FALSE(o.fault) << o.fault->Describe();
  ASSERT_EQ(o.layers.size(), 2u);
  EXPECT_TRUE(o.layers[0].background);
  const quorl::design::LayerOutline& front = o.layers[1];
  EXPECT_EQ(front.name, "front");
  EXPECT_EQ(front.regions, 9u);
  EXPECT_EQ(front.buttons, 4u);
  EXPECT_EQ(front.texturePieces, 1u);
  EXPECT_EQ(front.textBlocks, 2u);
  EXPECT_EQ(front.regionsOnSurfaces, 1u);
  ASSERT_EQ(front.surfaces.size(), 1u);
  EXPECT_EQ(front.surfaces[0].rows, 3u);
  ASSERT_EQ(front.textures.size(), 5u);  // panel, band, placket, pocket, buttons
  EXPECT_EQ(front.textures[2].dyes.size(), 2u);
  EXPECT_EQ(front.textures[2].dyes[1].fillMode, 4);
  EXPECT_EQ(front.textures[0].offset, FindTag("TEXTURE", FindTag("LAYER", 0, 1)));
}

}  // namespace
}  // namespace clitest
