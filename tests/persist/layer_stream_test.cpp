// The plain and the extended layer streams: their bytes, round trips,
// texture pieces among the regions, and the texture and surface lists of
// the extended form.
#include "layer_fixture.h"
#include "record_bytes.h"

#include <support/lattice_layer.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

using namespace rectest;

namespace {

TEST(LayerStream, EmptyLayerIsItsHeaderNameAndBlocks) {
  for (Form form : {Form::kPlain, Form::kExtended}) {
    for (int kind : {0, 1}) {
      LLayer layer;
      layer.m_nKind = kind;
      layer.m_strName = "ab";
      layer.m_bActive = 1;
      layer.m_nAttr1 = 5;
      layer.m_nAttr2 = 6;
      layer.m_ptOffset = CPoint(-1, 2);
      layer.m_hData1 = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 3);
      layer.m_hData2 = nullptr;  // a missing block is stored empty
      ByteLayout expected;
      Head(expected, "LAYER", 72)
          .I32(kind)
          .U32(2)
          .I32(1)
          .Zeros(4)
          .I32(5)
          .I32(6)
          .U32(0)
          .U32(0)
          .U32(0);
      expected.I32(-1).I32(2).U32(0).Zeros(8).Text("ab");
      if (kind == 0) expected.U32(3).Zeros(3).U32(0);
      if (form == Form::kExtended) expected.U32(0).U32(0);
      EXPECT_EQ(SavedLayer(layer, form), expected.bytes())
          << "kind " << kind << (form == Form::kPlain ? " plain" : " extended");
      GlobalFree(layer.m_hData1);
    }
  }
}

TEST(LayerStream, ExtendedRoundTripMakesNewFabricsLinksAndBuiltRegions) {
  const Registries before;
  std::vector<BYTE> bytes;
  int points = 0, curves = 0;
  {
    SampleLayer sample;
    bytes = SavedLayer(*sample.layer, Form::kExtended);
    points = sample.layer->m_aPoints.GetSize();
    curves = sample.layer->m_aCurves.GetSize();
  }
  ASSERT_EQ(Registries(), before);

  auto* layer = new LLayer();
  DWORD end = 0;
  HANDLE h = quorl::CreateMemoryFile(Concat(bytes, {0xEE}));
  EXPECT_EQ(layer->LoadFromFileEx(h), 1);
  end = Position(h);
  CloseHandle(h);
  EXPECT_EQ(end, bytes.size());

  EXPECT_EQ(layer->m_nKind, 0);
  EXPECT_STREQ(layer->m_strName.GetString(), "front panel");
  EXPECT_EQ(layer->m_bActive, 0);
  EXPECT_EQ(layer->m_ptOffset.y, -34);
  EXPECT_EQ(GlobalSize(layer->m_hData1), 5u);
  EXPECT_EQ(layer->m_aPoints.GetSize(), points);
  EXPECT_EQ(layer->m_aCurves.GetSize(), curves);
  ASSERT_EQ(layer->m_aRgns.GetSize(), 4);
  EXPECT_EQ(layer->m_aTextBlocks.GetSize(), 0);

  LRgn* quad = layer->m_aRgns[0];
  LRgn* triangle = layer->m_aRgns[1];
  LRgn* button = layer->m_aRgns[2];
  auto* piece = dynamic_cast<LTexturePiece*>(layer->m_aRgns[3]);
  // Bezier 1 and 2 (curves 2 and 3) are linked again at their joint.
  EXPECT_EQ(layer->m_aCurves[2]->m_pEndLine, layer->m_aCurves[3]);
  EXPECT_EQ(layer->m_aCurves[3]->m_pStartLine, layer->m_aCurves[2]);
  EXPECT_EQ(layer->m_aCurves[0]->m_pStartLine, nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(layer->m_aRgns[i]->IsDirty()) << i;
    EXPECT_NE(layer->m_aRgns[i]->m_pPolyPt, nullptr) << i;
  }
  EXPECT_EQ(button->GetClassType(), 0x78u);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->m_dStep, 2.0);
  EXPECT_EQ(piece->m_rcInt.right, 404.0);
  EXPECT_EQ(piece->m_aBorder.GetSize(), 17);

  ASSERT_NE(quad->m_pTexture, nullptr);
  EXPECT_EQ(triangle->m_pTexture, quad->m_pTexture);
  EXPECT_EQ(quad->m_pTexture->m_aRgns.GetSize(), 2);
  EXPECT_STREQ(quad->m_pTexture->m_strName.GetString(), "denim");
  EXPECT_EQ(quad->m_pTexture->GetSize(), 2);
  EXPECT_NE(button->m_pTexture, quad->m_pTexture);
  ASSERT_NE(quad->m_pSurface, nullptr);
  EXPECT_EQ(triangle->m_pSurface, quad->m_pSurface);
  EXPECT_EQ(quad->m_pSurface->m_aRgns.GetSize(), 2);
  EXPECT_EQ(quad->m_pSurface->RowsCnt(), 2);
  EXPECT_NE(button->m_pSurface, nullptr);
  EXPECT_EQ(button->m_pSurface->ColsCnt(), 3);
  EXPECT_EQ(piece->m_pSurface, nullptr);
  // Three textures and two surfaces came with the stream; nothing else
  // stays registered.
  EXPECT_EQ(Registries(), (Registries{before.textures + 3, before.surfaces + 2}));

  const auto again = SavedLayer(*layer, Form::kExtended);
  EXPECT_EQ(again, bytes) << "first difference at " << FirstDifference(again, bytes);
  DeleteLayer(layer);
  EXPECT_EQ(Registries(), before);
}

TEST(LayerStream, PlainRoundTripKeepsTextBlocksAndTheRegistrysFabrics) {
  SampleLayer sample;
  const auto bytes = SavedLayer(*sample.layer, Form::kPlain);
  const Registries before;
  auto* layer = new LLayer();
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return layer->LoadFromFile(h); }), 1);
  EXPECT_EQ(Registries(), before);

  ASSERT_EQ(layer->m_aTextBlocks.GetSize(), 2);
  EXPECT_STREQ(layer->m_aTextBlocks[1]->m_strText.GetString(), "cut 2\nfold");
  EXPECT_EQ(layer->m_aTextBlocks[1]->m_rcBound.right,
            sample.layer->m_aTextBlocks[1]->m_rcBound.right);
  ASSERT_EQ(layer->m_aRgns.GetSize(), 4);
  EXPECT_EQ(layer->m_aRgns[0]->m_pTexture, sample.quad->m_pTexture);
  EXPECT_EQ(layer->m_aRgns[0]->m_pSurface, sample.relief);
  EXPECT_EQ(layer->m_aRgns[2]->m_pTexture, sample.button->m_pTexture);
  EXPECT_NE(dynamic_cast<LTexturePiece*>(layer->m_aRgns[3]), nullptr);
  // Regions wait for their first Build.
  EXPECT_TRUE(layer->m_aRgns[0]->IsDirty());
  EXPECT_EQ(layer->m_aRgns[0]->Build(), 1);
  // The file holds the neighbour links; the plain form restores them too.
  EXPECT_EQ(layer->m_aCurves[2]->m_pEndLine, layer->m_aCurves[3]);
  EXPECT_EQ(layer->m_aCurves[3]->m_pStartLine, layer->m_aCurves[2]);
  EXPECT_EQ(layer->m_aPoints[3]->m_dwType, 0x103u);
  EXPECT_EQ(layer->m_aPoints[3]->m_dExtra, 3.0);

  const auto again = SavedLayer(*layer, Form::kPlain);
  EXPECT_EQ(again, bytes) << "first difference at " << FirstDifference(again, bytes);
  // The loaded regions share the sample's fabrics: the layer goes, they stay.
  GlobalFree(layer->m_hData1);
  GlobalFree(layer->m_hData2);
  delete layer;
  EXPECT_TRUE(LLayer::IsValidPtr(sample.relief));
}

TEST(LayerStream, NeighbourNamedAtAnEndItDoesNotMeetIsNotLinked) {
  LLayer source;
  LPoint* p[4] = {new LPoint(&source, 0, 0), new LPoint(&source, 10, 0), new LPoint(&source, 20, 0),
                  new LPoint(&source, 30, 0)};
  LCurve* a = Join(source, p[0], p[1], 2);
  LCurve* b = Join(source, p[2], p[3], 2);  // does not meet a
  a->m_pEndLine = b;
  for (Form form : {Form::kPlain, Form::kExtended}) {
    LLayer loaded;
    EXPECT_EQ(Loaded(SavedLayer(source, form), [&](HANDLE h) { return Load(loaded, form, h); }), 1);
    EXPECT_EQ(loaded.m_aCurves[0]->m_nEndLineIndex, 1);
    EXPECT_EQ(loaded.m_aCurves[0]->m_pEndLine, nullptr);
  }
}

// A texture piece's tail is told from what may follow a region instead:
// a layer whose bytes after a region would pass for a tail by its size
// field and its zero bytes alone still loads as saved.
TEST(LayerStream, RegionWhoseNextBytesLookLikeATailIsNoPiece) {
  const Registries before;
  // The plain form: region 0 is followed by region 1's flag 40, then its
  // REGION record, whose border count, registry indices and centre x are
  // all 0.
  {
    LLayer source;
    LTexture* first = new LTexture(nullptr);
    LSurface* firstSurface = new LSurface(nullptr);
    ASSERT_EQ(LLayer::FindPtr(first), 0) << "the registries must be empty for this layout";
    ASSERT_EQ(LLayer::FindPtr(firstSurface), 0);
    new LRgn(&source, 1);
    LRgn* next = new LRgn(&source, 1);
    next->SetTexture(first);
    next->m_dwType = 40;
    next->SetSurface(firstSurface);
    const auto bytes = SavedLayer(source, Form::kPlain, {0, 0});
    LLayer loaded;
    EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 1);
    ASSERT_EQ(loaded.m_aRgns.GetSize(), 2);
    EXPECT_EQ(dynamic_cast<LTexturePiece*>(loaded.m_aRgns[0]), nullptr);
    EXPECT_EQ(loaded.m_aRgns[1]->m_dwType, 40u);
    EXPECT_EQ(SavedLayer(loaded, Form::kPlain, {0, 0}), bytes);
    delete firstSurface;
  }
  // The extended form: region 40 wears the 41st texture, so its texture
  // index 40 comes first; the next region has stamps 0, type 0, no border
  // and wears the first registered surface.
  {
    auto* source = new LLayer();
    for (int i = 0; i <= 40; ++i) new LRgn(source, 1);
    LRgn* next = new LRgn(source, 0);
    next->SetTexture(source->m_aRgns[0]->m_pTexture);
    LSurface* s = surftest::SurfaceOn(next);
    surftest::MakeGrid(*s, 2, 2, 1, 1);
    ASSERT_EQ(LLayer::FindPtr(s), 0);
    const auto bytes = SavedLayer(*source, Form::kExtended, {0, 0});
    DeleteLayer(source);
    auto* loaded = new LLayer();
    EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded->LoadFromFileEx(h); }), 1);
    ASSERT_EQ(loaded->m_aRgns.GetSize(), 42);
    for (int i = 0; i < 42; ++i)
      EXPECT_EQ(dynamic_cast<LTexturePiece*>(loaded->m_aRgns[i]), nullptr) << i;
    EXPECT_EQ(SavedLayer(*loaded, Form::kExtended, {0, 0}), bytes);
    DeleteLayer(loaded);
  }
  EXPECT_EQ(Registries(), before);
}

// An extended stream of one region without border: its REGION record's
// registry index, then the list indices k and m at the end.
struct OneRegionStream : ::testing::Test {
  OneRegionStream() {
    auto* source = new LLayer();
    new LRgn(source, 1);
    bytes = SavedLayer(*source, Form::kExtended);
    DeleteLayer(source);
  }
  void Patch(std::size_t fromEnd, DWORD value) {
    std::memcpy(bytes.data() + bytes.size() - fromEnd, &value, 4);
  }
  // The REGION record's texture index, 8 + 52 - 28 bytes from the end.
  void PatchRegistryIndex(LONG index) { Patch(32, static_cast<DWORD>(index)); }
  void PatchIndices(DWORD k, LONG m) {
    Patch(8, k);
    Patch(4, static_cast<DWORD>(m));
  }

  const Registries before;
  std::vector<BYTE> bytes;
};

TEST_F(OneRegionStream, IndexOutsideItsListFailsTheLoad) {
  struct Case {
    DWORD k;
    LONG m;
    int result;
  } cases[] = {{0, -1, 1}, {1, -1, 0}, {0x7FFFFFFF, -1, 0},
               {0, 0, 0},  {0, -2, 0}, {0xFFFFFFFF, -1, 1}};
  for (const Case& c : cases) {
    PatchIndices(c.k, c.m);
    auto* layer = new LLayer();
    EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return layer->LoadFromFileEx(h); }), c.result)
        << c.k << " " << c.m;
    ASSERT_EQ(layer->m_aRgns.GetSize(), 1);
    EXPECT_NE(layer->m_aRgns[0]->m_pTexture, nullptr);
    DeleteLayer(layer);
    EXPECT_EQ(Registries(), before) << c.k << " " << c.m;
  }
}

TEST_F(OneRegionStream, TextureTheRecordNamedLivesOnAndATextureMadeForNoneGoes) {
  auto* host = new LTexture(nullptr);  // registered, worn by no region
  for (LONG index : {LLayer::FindPtr(host), LONG{77}}) {
    PatchRegistryIndex(index);
    auto* layer = new LLayer();
    EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return layer->LoadFromFileEx(h); }), 1);
    ASSERT_EQ(layer->m_aRgns.GetSize(), 1);
    EXPECT_NE(layer->m_aRgns[0]->m_pTexture, host);
    EXPECT_TRUE(LLayer::IsValidPtr(host));
    EXPECT_EQ(host->m_aRgns.GetSize(), 0);
    // The host's texture and the stream's one; no default made on the way.
    EXPECT_EQ(Registries(), (Registries{before.textures + 2, before.surfaces})) << index;
    DeleteLayer(layer);
  }
  delete host;
}

TEST_F(OneRegionStream, RegionWithoutTextureComesBackWithADefaultOne) {
  auto* source = new LLayer();
  LRgn* r = new LRgn(source, 1);
  delete r->m_pTexture;
  const auto saved = SavedLayer(*source, Form::kExtended);
  DeleteLayer(source);
  ByteLayout tailIndices;
  tailIndices.U32(0xFFFFFFFF).I32(-1);
  ASSERT_GE(saved.size(), 8u);
  EXPECT_EQ(std::vector<BYTE>(saved.end() - 8, saved.end()), tailIndices.bytes());
  auto* layer = new LLayer();
  EXPECT_EQ(Loaded(saved, [&](HANDLE h) { return layer->LoadFromFileEx(h); }), 1);
  ASSERT_NE(layer->m_aRgns[0]->m_pTexture, nullptr);
  EXPECT_EQ(layer->m_aRgns[0]->m_pTexture->GetSize(), 1);
  DeleteLayer(layer);
  EXPECT_EQ(Registries(), before);
}

// Puts the list's entries in a random order, so that its order is not the
// order in which its objects were made (nor their order in memory).
template <class T>
void shuffle_list(LDB<T>& list, std::mt19937& rng) {
  for (int i = list.GetSize() - 1; i > 0; --i) {
    const int j = std::uniform_int_distribution<int>(0, i)(rng);
    T* a = list.GetAt(i);
    list.SetAt(i, list.GetAt(j));
    list.SetAt(j, a);
  }
}

// The records of the layer's nodes and curves as each object saves itself
// alone (naming the others through the layer's own lookups), in list
// order, each after its type word in the plain form.
std::vector<BYTE> graph_records(LLayer& layer, Form form) {
  std::vector<BYTE> out;
  auto add = [&](DWORD type, const std::vector<BYTE>& record) {
    if (form == Form::kPlain)
      out.insert(out.end(), reinterpret_cast<const BYTE*>(&type),
                 reinterpret_cast<const BYTE*>(&type) + sizeof type);
    out.insert(out.end(), record.begin(), record.end());
  };
  for (int i = 0; i < layer.m_aPoints.GetSize(); ++i) {
    LPoint* p = layer.m_aPoints.GetAt(i);
    add(p->m_dwType, Saved([&](HANDLE h) { return p->SaveToFile(h, kStamps.w1, kStamps.w2); }));
  }
  for (int i = 0; i < layer.m_aCurves.GetSize(); ++i) {
    LCurve* c = layer.m_aCurves.GetAt(i);
    add(c->m_dwType, Saved([&](HANDLE h) { return c->SaveToFile(h, kStamps.w1, kStamps.w2); }));
  }
  return out;
}

// Whether each node of the layer lists exactly the curves that end at it,
// in the order of the layer's curves, a curve's start before its end.
void expect_links_in_curve_order(LLayer& layer, const char* what) {
  std::map<const LPoint*, std::vector<const LCurve*>> expected;
  for (int i = 0; i < layer.m_aCurves.GetSize(); ++i) {
    const LCurve* c = layer.m_aCurves.GetAt(i);
    expected[c->m_pStart].push_back(c);
    expected[c->m_pEnd].push_back(c);
  }
  for (int i = 0; i < layer.m_aPoints.GetSize(); ++i) {
    const LPoint* p = layer.m_aPoints.GetAt(i);
    std::vector<const LCurve*> listed;
    for (int k = 0; k < p->m_aLines.GetSize(); ++k) listed.push_back(p->m_aLines.GetAt(k));
    EXPECT_EQ(listed, expected[p]) << what << " node " << i;
  }
}

TEST(LayerStream, LargeShuffledLayerSavesEachObjectsOwnRecordAndLoadsToTheSameRecords) {
  std::unique_ptr<LLayer> layer(quorl::test::MakeLatticeLayer({3000, 4500, 600, 7}, 60));
  std::mt19937 rng(20);
  shuffle_list(layer->m_aPoints, rng);
  shuffle_list(layer->m_aCurves, rng);
  shuffle_list(layer->m_aRgns, rng);
  for (Form form : {Form::kPlain, Form::kExtended}) {
    const std::vector<BYTE> bytes = SavedLayer(*layer, form);
    const std::vector<BYTE> graph = graph_records(*layer, form);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), graph.begin(), graph.end()), bytes.end())
        << Name(form) << ": the stream's node and curve records are not the objects' own";

    auto* loaded = new LLayer();
    ASSERT_EQ(Loaded(bytes, [&](HANDLE h) { return Load(*loaded, form, h); }), 1) << Name(form);
    ASSERT_EQ(loaded->m_aRgns.GetSize(), 600) << Name(form);
    EXPECT_TRUE(graph_records(*loaded, form) == graph) << Name(form);
    expect_links_in_curve_order(*loaded, Name(form));
    // The plain form names the registry's textures, which the load keeps:
    // the whole stream comes back. (The extended form's regions wear new
    // textures, at other places in the registry.)
    if (form == Form::kPlain) {
      const std::vector<BYTE> again = SavedLayer(*loaded, form);
      EXPECT_EQ(again.size(), bytes.size());
      EXPECT_EQ(FirstDifference(again, bytes), bytes.size());
    }
    DeleteLayer(loaded);
  }
}

}  // namespace
