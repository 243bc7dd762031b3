// POINT, CURVE, REGION, texture-piece and TEXT records: their bytes, laid
// out here from the record tables, and what loading them does.
#include "record_bytes.h"

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/surface/LSurface.h>

#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace rectest;

namespace {

// The point is saved to a memory-backed handle, its bytes are compared with a record laid out by
// hand, and the same bytes are then read into a default point. A mistake made alike in saving and
// loading is caught by the first comparison.
TEST(PointRecord, HoldsCoordinatesAndExtraAndLoadsThemBack) {
  LPoint p(1.5, -2.25, 3.0);
  p.m_dExtra = 7.5;
  const auto bytes = Saved([&](HANDLE h) { return p.SaveToFile(h, kStamps.w1, kStamps.w2); });
  EXPECT_EQ(bytes, PointBytes(1.5, -2.25, 3.0, 7.5));

  LPoint q;
  DWORD end = 0;
  EXPECT_EQ(Loaded(
                bytes, [&](HANDLE h) { return q.LoadFromFile(h); }, &end),
            1);
  // The load must consume the whole 64-byte record, not just the four doubles, because in a layer
  // stream the next record starts right there.
  EXPECT_EQ(end, 64u);
  EXPECT_EQ(q.x, 1.5);
  EXPECT_EQ(q.y, -2.25);
  EXPECT_EQ(q.z, 3.0);
  EXPECT_EQ(q.m_dExtra, 7.5);
}

// Three nodes a, b, c of a layer and two curves a-b (a Bezier with
// handles and appearance) and b-c, linked at b.
struct TwoCurves : ::testing::Test {
  // The order of construction matters: the tests below name a, b and c as nodes 0, 1 and 2, and
  // first and second as curves 0 and 1.
  TwoCurves() {
    a = new LPoint(&layer, 0, 0);
    b = new LPoint(&layer, 10, 0);
    c = new LPoint(&layer, 20, 5);
    first = new LCurve(&layer, 2);
    first->SetStartPoint(a);
    first->SetEndPoint(b);
    first->m_szStartOffset = LSize(3, 1, 0.5);
    first->m_szEndOffset = LSize(-3, 2, 0);
    first->m_crColor = RGB(10, 20, 30);
    first->m_dAlpha = 0.25;
    first->m_dWidth = 2.5;
    first->m_wStipple = 0xF0F0;
    first->m_nStippleFactor = 3;
    second = new LCurve(&layer, 0);
    second->SetStartPoint(b);
    second->SetEndPoint(c);
    // SetStartPoint and SetEndPoint only tie curves to nodes, so the neighbour link at b is set by
    // hand, once from each side.
    first->m_pEndLine = second;
    second->m_pStartLine = first;
  }

  // Mirrors the values the constructor gives to first, so the two must change together. The
  // indices run start node, end node, start neighbour, end neighbour; an empty list stands for a
  // curve that has no layer.
  CurveFields FirstFields(std::vector<LONG> indices) const {
    CurveFields f;
    f.color = RGB(10, 20, 30);
    f.alpha = 0.25;
    f.width = 2.5;
    f.stipple = 0xF0F0;
    f.factor = 3;
    f.style = 2;
    f.indices = std::move(indices);
    f.startOffset = LSize(3, 1, 0.5);
    f.endOffset = LSize(-3, 2, 0);
    return f;
  }

  LLayer layer;
  LPoint *a, *b, *c;
  LCurve *first, *second;
};

TEST_F(TwoCurves, CurveOfALayerStoresNodesAndNeighboursAsIndices) {
  const auto bytes = Saved([&](HANDLE h) { return first->SaveToFile(h, kStamps.w1, kStamps.w2); });
  // Node a is 0 and b is 1; nothing is linked at the start, hence -1, and second is curve 1 at the
  // end.
  EXPECT_EQ(bytes, CurveBytes(FirstFields({0, 1, -1, 1})));
}

TEST_F(TwoCurves, NodeOutsideTheLayerIsStoredAsMinusOneAndLoadsAsNone) {
  LLayer other;
  LPoint* foreign = new LPoint(&other, 5, 5);
  // Assigned directly instead of through SetStartPoint, so the nodes' line lists stay untouched
  // and assigning a again below restores the graph.
  first->m_pStart = foreign;  // as a damaged graph would have it
  const auto bytes = Saved([&](HANDLE h) { return first->SaveToFile(h, kStamps.w1, kStamps.w2); });
  first->m_pStart = a;
  EXPECT_EQ(bytes, CurveBytes(FirstFields({-1, 1, -1, 1})));

  LCurve* loaded = new LCurve(&layer, 0);
  // An index of -1 is a valid "no node" and not damage: the load still succeeds, and the end node
  // is resolved from its index 1 as usual.
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded->LoadFromFile(h); }), 1);
  EXPECT_EQ(loaded->m_pStart, nullptr);
  EXPECT_EQ(loaded->m_pEnd, b);
}

TEST_F(TwoCurves, CurveWithoutLayerStoresNoIndices) {
  LCurve free(nullptr, 2);
  free = *first;
  // The appearance is set explicitly, so the expected bytes do not depend on which of these fields
  // the assignment above carries over.
  free.m_crColor = RGB(10, 20, 30);
  free.m_dAlpha = 0.25;
  free.m_dWidth = 2.5;
  free.m_wStipple = 0xF0F0;
  free.m_nStippleFactor = 3;
  const auto bytes = Saved([&](HANDLE h) { return free.SaveToFile(h, kStamps.w1, kStamps.w2); });
  EXPECT_EQ(bytes, CurveBytes(FirstFields({})));
}

TEST_F(TwoCurves, LoadingLinksTheNodesAndKeepsNeighbourIndicesForTheLayer) {
  // Start node 2 is c and end node 0 is a. Neighbour 1 is an existing curve, while 7 lies beyond
  // the layer's three curves; both must come through unchecked.
  CurveFields f = FirstFields({2, 0, 1, 7});
  f.style = 1;  // an arc keeps its height in the start offset as stored
  LCurve* loaded = new LCurve(&layer, 0);
  DWORD end = 0;
  EXPECT_EQ(Loaded(
                CurveBytes(f), [&](HANDLE h) { return loaded->LoadFromFile(h); }, &end),
            1);
  EXPECT_EQ(end, CurveBytes(f).size());
  EXPECT_EQ(loaded->m_pStart, c);
  EXPECT_EQ(loaded->m_pEnd, a);
  // Linking works in both directions: the curve points at its nodes, and each node lists the curve
  // among its lines.
  EXPECT_GE(c->m_aLines.Find(loaded), 0);
  EXPECT_GE(a->m_aLines.Find(loaded), 0);
  // Even index 1, which names a curve already present, is not resolved here. A curve may name a
  // neighbour that comes later in the stream, so the pointers wait until the layer has loaded its
  // curves.
  EXPECT_EQ(loaded->m_pStartLine, nullptr);
  EXPECT_EQ(loaded->m_pEndLine, nullptr);
  EXPECT_EQ(loaded->m_nStartLineIndex, 1);
  EXPECT_EQ(loaded->m_nEndLineIndex, 7);
  EXPECT_EQ(loaded->m_nStyle, 1);
  EXPECT_EQ(loaded->m_szStartOffset.cx, 3);
  EXPECT_EQ(loaded->m_szEndOffset.cy, 2);
  EXPECT_EQ(loaded->m_crColor, RGB(10, 20, 30));
  EXPECT_EQ(loaded->m_dAlpha, 0.25);
  EXPECT_EQ(loaded->m_dWidth, 2.5);
  EXPECT_EQ(loaded->m_wStipple, 0xF0F0);
  EXPECT_EQ(loaded->m_nStippleFactor, 3);
}

TEST_F(TwoCurves, NodeIndicesOutsideThePointsLinkNothing) {
  // With three nodes the valid indices are 0 to 2, so 3 is the first one past the end; the last
  // two values are the largest and the smallest LONG.
  for (LONG bad : {-1, 3, 0x7FFFFFFF, static_cast<LONG>(0x80000000)}) {
    LCurve* loaded = new LCurve(&layer, 0);
    EXPECT_EQ(Loaded(CurveBytes(FirstFields({bad, bad, -1, -1})),
                     [&](HANDLE h) { return loaded->LoadFromFile(h); }),
              1);
    EXPECT_EQ(loaded->m_pStart, nullptr) << bad;
    EXPECT_EQ(loaded->m_pEnd, nullptr) << bad;
  }
}

// A closed triangle region in a layer.
struct Triangle : ::testing::Test {
  Triangle() {
    LPoint* p[3] = {new LPoint(&layer, 0, 0), new LPoint(&layer, 40, 0),
                    new LPoint(&layer, 20, 30)};
    for (int i = 0; i < 3; ++i) {
      sides[i] = new LCurve(&layer, 0);
      sides[i]->SetStartPoint(p[i]);
      // The modulo closes the outline: side 2 runs from p[2] back to p[0].
      sides[i]->SetEndPoint(p[(i + 1) % 3]);
    }
    rgn = new LRgn(&layer, 0);
    for (LCurve* s : sides) rgn->AddBorderLine(s);
  }

  LLayer layer;
  LCurve* sides[3];
  LRgn* rgn;
};

TEST_F(Triangle, RegionStoresBorderAndRegistryIndices) {
  LSurface* surface = new LSurface(rgn);
  rgn->m_ptCenter = CPoint(-7, 9);
  const auto bytes = Saved([&](HANDLE h) { return rgn->SaveToFile(h, kStamps.w1, kStamps.w2); });
  // The registries are shared by all layers, so the fabrics' expected indices are looked up
  // instead of written as constants. The border indices count within this layer's own curves.
  EXPECT_EQ(bytes, RegionBytes(rgn->m_dwType, LLayer::FindPtr(surface),
                               LLayer::FindPtr(rgn->m_pTexture), -7, 9, {0, 1, 2}));
  // The surface is deleted by the test, since a layer does not delete the surfaces its regions
  // wear.
  delete surface;
}

TEST_F(Triangle, LoadedRegionTakesItsBorderAndTheRegistrysFabrics) {
  // Made without a region, so the loaded region can only have got this surface through its
  // registry index.
  LSurface* surface = new LSurface(nullptr);
  LTexture* texture = rgn->m_pTexture;
  const auto bytes =
      RegionBytes(5, LLayer::FindPtr(surface), LLayer::FindPtr(texture), 3, 4, {2, -1, 0, 99, 1});
  LRgn* loaded = new LRgn(&layer, 0);
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded->LoadFromFile(h); }), 1);
  EXPECT_EQ(loaded->m_dwType, 5u);
  EXPECT_EQ(loaded->m_ptCenter.x, 3);
  EXPECT_EQ(loaded->m_ptCenter.y, 4);
  // Indices outside the layer's curves are passed over.
  ASSERT_EQ(loaded->m_aBorder.GetSize(), 3);
  EXPECT_EQ(loaded->m_aBorder[0], sides[2]);
  EXPECT_EQ(loaded->m_aBorder[1], sides[0]);
  EXPECT_EQ(loaded->m_aBorder[2], sides[1]);
  // Each side must list the loaded region as well, not only the region its sides.
  for (LCurve* s : sides) EXPECT_GE(s->m_aRgns.Find(loaded), 0);
  EXPECT_EQ(loaded->m_pSurface, surface);
  EXPECT_EQ(loaded->m_pTexture, texture);
  EXPECT_GE(texture->m_aRgns.Find(loaded), 0);
  // Loading leaves the outline for the next Build, which finds the chain.
  EXPECT_TRUE(loaded->IsDirty());
  // The surviving border 2, 0, 1 is a rotation of the triangle, each side starting where the one
  // before it ends, so Build can close it.
  EXPECT_EQ(loaded->Build(), 1);
  delete surface;
}

// A texture index that names nothing is replaced with a fresh texture of one dye, worn by the
// loaded region alone, whereas a surface index of -1 simply leaves the region without a surface.
TEST_F(Triangle, UnregisteredTextureIndexGivesANewDefaultTexture) {
  // Taken after the fixture has made its region, so that region's texture is already counted.
  const int registered = LLayer::DBTexture.GetSize();
  for (LONG index : {-1, registered + 1000}) {
    LRgn* loaded = new LRgn(&layer, 0);
    EXPECT_EQ(Loaded(RegionBytes(1, -1, index, 0, 0, {}),
                     [&](HANDLE h) { return loaded->LoadFromFile(h); }),
              1);
    ASSERT_NE(loaded->m_pTexture, nullptr);
    EXPECT_NE(loaded->m_pTexture, rgn->m_pTexture);
    EXPECT_TRUE(LLayer::IsValidPtr(loaded->m_pTexture));
    EXPECT_EQ(loaded->m_pTexture->GetSize(), 1);
    EXPECT_EQ(loaded->m_pTexture->m_aRgns.Find(loaded), 0);
    EXPECT_EQ(loaded->m_pSurface, nullptr);
    layer.Release(loaded);
  }
  // Back at the starting count after both passes: each default texture left the registry together
  // with the only region wearing it.
  EXPECT_EQ(LLayer::DBTexture.GetSize(), registered);
}

TEST(TexturePieceRecord, TailStoresWholeStepAndRectangle) {
  LLayer layer;
  auto* piece = new LTexturePiece(&layer);
  piece->m_dStep = 2.7;
  // The fractions show how values become whole numbers: they are cut towards zero, so 10.99 gives
  // 10 and -3.7 gives -3, not -4.
  piece->m_rcInt = LRect(0.9, 1.5, 10.99, -3.7);
  const auto bytes = Saved([&](HANDLE h) { return piece->SaveToFile(h, kStamps.w1, kStamps.w2); });
  ByteLayout tail;
  // The leading 40 is the tail's size including that field itself: 4 bytes for it, 4 for the step,
  // 16 for the rectangle and 16 zero bytes.
  tail.U32(40).I32(2).I32(0).I32(1).I32(10).I32(-3).Zeros(16);
  EXPECT_EQ(bytes, Concat(RegionBytes(16, -1, LLayer::FindPtr(piece->m_pTexture), 0, 0, {}),
                          tail.bytes()));

  auto* loaded = new LTexturePiece(&layer);
  DWORD end = 0;
  EXPECT_EQ(Loaded(
                bytes, [&](HANDLE h) { return loaded->LoadFromFile(h); }, &end),
            1);
  EXPECT_EQ(end, bytes.size());
  // The fraction is lost for good: a step of 2.7 comes back as 2.0.
  EXPECT_EQ(loaded->m_dStep, 2.0);
  EXPECT_EQ(loaded->m_rcInt.left, 0.0);
  EXPECT_EQ(loaded->m_rcInt.top, 1.0);
  EXPECT_EQ(loaded->m_rcInt.right, 10.0);
  EXPECT_EQ(loaded->m_rcInt.bottom, -3.0);
  EXPECT_EQ(loaded->m_pTexture, piece->m_pTexture);
}

// A block with two lines, its own colour, font and place.
LTextBlock SampleBlock() {
  LTextBlock b;
  b.m_dwType = 7;
  b.m_strText = "ab\ncdef";
  b.m_crText = RGB(1, 2, 3);
  b.m_lfFont.lfHeight = -20;
  b.m_lfFont.lfItalic = 1;
  b.m_rcBound = LRect(10.5, 20.25, 0, 0);
  // Works out the right and bottom edges, given as 0 above, from the text and font, so it has to
  // come after both are set.
  b.AdjBound();
  return b;
}

TEST(TextRecord, HoldsTypeBoundsColourFontAndText) {
  LTextBlock b = SampleBlock();
  const auto bytes = Saved([&](HANDLE h) { return b.SaveToFile(h, kStamps.w1, kStamps.w2); });
  ByteLayout expected;
  // The two 7s are different fields, the block's type and the length of its text: 2 + 1 + 4
  // characters, with the line break counted and no terminator.
  expected.Text("TEXT").Zeros(8).U16(kStamps.w1).U16(kStamps.w2).U32(7).U32(7);
  expected.F64(b.m_rcBound.left)
      .F64(b.m_rcBound.top)
      .F64(b.m_rcBound.right)
      .F64(b.m_rcBound.bottom);
  expected.U32(RGB(1, 2, 3));
  std::vector<BYTE> font(sizeof(LOGFONTA));
  // The font is stored as the raw LOGFONTA structure, so its expected bytes are copied straight
  // from memory.
  std::memcpy(font.data(), &b.m_lfFont, font.size());
  expected.Append(font).Zeros(8).Text("ab\ncdef");
  EXPECT_EQ(bytes, expected.bytes());
}

TEST(TextRecord, LoadingTakesEverythingAndMeasuresTheText) {
  LTextBlock b = SampleBlock();
  auto bytes = Saved([&](HANDLE h) { return b.SaveToFile(h, kStamps.w1, kStamps.w2); });
  // Stored bounds that the text does not fit: loading measures again.
  const double wrongRight = 1.0;
  // The bounds start at byte 24, after the 16-byte head and two 4-byte fields. Left is at 24, top
  // at 32 and right at 40.
  std::memcpy(bytes.data() + 40, &wrongRight, sizeof wrongRight);

  LTextBlock loaded;
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 1);
  EXPECT_EQ(loaded.m_dwType, 7u);
  EXPECT_STREQ(loaded.m_strText.GetString(), "ab\ncdef");
  EXPECT_EQ(loaded.m_crText, RGB(1, 2, 3));
  EXPECT_EQ(std::memcmp(&loaded.m_lfFont, &b.m_lfFont, sizeof(LOGFONTA)), 0);
  // The corner is taken from the record as stored; only right and bottom are measured again, which
  // undoes the 1.0 patched in above.
  EXPECT_EQ(loaded.m_rcBound.left, 10.5);
  EXPECT_EQ(loaded.m_rcBound.top, 20.25);
  EXPECT_EQ(loaded.m_rcBound.right, b.m_rcBound.right);
  EXPECT_EQ(loaded.m_rcBound.bottom, b.m_rcBound.bottom);
}

TEST(TextRecord, WrongTagTellsTheUserAndKeepsTheBlock) {
  LTextBlock b = SampleBlock();
  auto bytes = Saved([&](HANDLE h) { return b.SaveToFile(h, kStamps.w1, kStamps.w2); });
  bytes[0] = 'N';
  // Has to exist before the load, since it collects the message that the failing load shows.
  RecordingMessages messages;
  LTextBlock loaded;
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "Error!  LTextBlock::LoadFromFile()");
  // Type 0 and an empty text are the values of a fresh block, so nothing of the refused record was
  // taken over.
  EXPECT_EQ(loaded.m_dwType, 0u);
  EXPECT_TRUE(loaded.m_strText.IsEmpty());
}

}  // namespace
