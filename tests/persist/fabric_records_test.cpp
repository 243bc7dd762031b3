// TEXTURE, DYE, GRAD, SPLINE, LIGHT and ENV records: their bytes, laid out
// here from the record tables, and what loading them does.
#include "record_bytes.h"

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSpline.h>
#include <quorl/model/LLayer.h>
#include <quorl/platform/gl.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>
#include <quorl/surface/LSurface.h>

#include <fill/fill_fixtures.h>
#include <support/gl_canvas.h>
#include <support/recording_messages.h>
#include <surface/surface_fixture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace rectest;

namespace {

// Checks fabric and surface records byte for byte: a test builds an object, saves it through
// Saved, and compares the result with bytes laid out by hand with ByteLayout. Loading goes the
// other way, from bytes through Loaded into a fresh or already filled object, which is then
// inspected or saved again to cover fields not compared one by one. Setter helpers and byte
// helpers come in pairs holding the same values, so a change to one needs the same change to the
// other. Damaged or truncated records must return 0 and leave the target as it was. The stamps
// passed to saving are constants, which keeps repeated saves comparable.
std::vector<BYTE> BlockBytes(HGLOBAL h) {
  const auto* p = static_cast<const BYTE*>(GlobalLock(h));
  std::vector<BYTE> v(p, p + GlobalSize(h));
  GlobalUnlock(h);
  return v;
}

// The block is movable memory, so its handle is not an address: it has to be locked for the copy
// and unlocked again before it is handed to a dye.
HGLOBAL BlockOf(const std::vector<BYTE>& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

// Neighbouring bytes differ, so a block read from the wrong offset or in the wrong order fails the
// comparison. Values wrap at 256; Counting(32, 100) runs from 100 to 131.
std::vector<BYTE> Counting(std::size_t n, BYTE first) {
  std::vector<BYTE> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>(first + i);
  return v;
}

// A dye with every field away from its default.
void SetFields(LDye& d) {
  // The fractions are sums of powers of two, so they have exact binary forms. That matters for
  // m_dExtra, which the record holds as a 32-bit float: 0.5 survives the narrowing and still
  // compares equal.
  d.m_dZoomX = 1.5;
  d.m_dZoomY = 0.75;
  d.m_crColor = RGB(9, 8, 7);
  d.m_nFillMode = 2;
  d.m_crKey = RGB(1, 2, 3);
  d.m_dTransparency = 0.25;
  d.m_bTileX = 0;
  d.m_bTileY = 1;
  d.m_ptOffset = CPoint(-4, 5);
  d.m_ptOrigin = CPoint(6, -7);
  d.m_byTolerance = 33;
  d.m_dExtra = 0.5;
}

// The DYE header of a dye set by SetFields, with the given pattern flag
// and sizes.
std::vector<BYTE> FieldsHeader(WORD pattern, tagSIZE patternSize, tagSIZE textureSize) {
  // The fields below take 104 bytes; with the 16 that Head writes they make the 120 given to it.
  // FieldsHeader must stay in step with SetFields.
  ByteLayout b;
  Head(b, "DYE", 120)
      .F64(1.5)
      .F64(0.75)
      .U16(pattern)
      .Zeros(2)
      .U32(RGB(9, 8, 7))
      .I32(2)
      .U32(RGB(1, 2, 3));
  // The two zeros after the pattern size are the legacy size, which is zero in a saved record
  // whatever the dye held before.
  b.F64(0.25).I32(0).I32(1).I32(patternSize.cx).I32(patternSize.cy).I32(0).I32(0);
  b.I32(textureSize.cx)
      .I32(textureSize.cy)
      .I32(-4)
      .I32(5)
      .I32(6)
      .I32(-7)
      .U8(33)
      .Zeros(3)
      .F32(0.5f)
      .Zeros(8);
  return b.bytes();
}

// With neither a pattern nor an image set, the flag and both sizes are zero and nothing follows
// the 120 bytes.
TEST(DyeRecord, PlainColourIsTheHeaderAlone) {
  LDye d;
  SetFields(d);
  d.m_szLegacy = CSize(5, 5);  // reset by saving
  EXPECT_EQ(Saved([&](HANDLE h) { return d.SaveToFile(h, kStamps.w1, kStamps.w2); }),
            FieldsHeader(0, {0, 0}, {0, 0}));
  EXPECT_EQ(d.m_szLegacy, CSize(0, 0));
}

// Fixes the order of the parts: header, pattern rows, then image.
TEST(DyeRecord, PatternIsFollowedByItsPaddedRowsAndItsImage) {
  LDye d;
  SetFields(d);
  filltest::SetPattern(d, 3, 2, [](int x, int y) { return Rgb{BYTE(x), BYTE(y), 7}; });
  // The image takes 4 bytes a pixel and needs no row padding: 4 x 2 pixels are 32 bytes.
  const auto image = Counting(4 * 4 * 2, 100);
  d.m_szTexture = CSize(4, 2);
  d.m_hTexture = BlockOf(image);
  const auto bytes = Saved([&](HANDLE h) { return d.SaveToFile(h, kStamps.w1, kStamps.w2); });
  // A 3-pixel row is 9 bytes padded to 12; two of them, then 4 x 4 x 2.
  ASSERT_EQ(bytes.size(), 120u + 24u + 32u);
  EXPECT_EQ(bytes, Concat(Concat(FieldsHeader(1, {3, 2}, {4, 2}), BlockBytes(d.m_hBits)), image));

  LDye loaded;
  // The work blocks are filled before loading to show that a load drops them, since they would
  // otherwise belong to the previous pattern.
  loaded.m_hWork1 = BlockOf({1, 2, 3});
  loaded.m_hWork2 = BlockOf({4});
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 1);
  EXPECT_EQ(BlockBytes(loaded.m_hBits), BlockBytes(d.m_hBits));
  EXPECT_EQ(BlockBytes(loaded.m_hTexture), image);
  EXPECT_EQ(loaded.m_hWork1, nullptr);
  EXPECT_EQ(loaded.m_hWork2, nullptr);
  // Saving the loaded dye again also covers the header fields that have no check of their own
  // here.
  EXPECT_EQ(Saved([&](HANDLE h) { return loaded.SaveToFile(h, kStamps.w1, kStamps.w2); }), bytes);
}

TEST(DyeRecord, BlockShorterThanItsSizeIsWrittenOutWithZeros) {
  LDye d;
  d.m_bPattern = 1;
  // Two pixels are 6 bytes, padded to 8. The block below holds 3, so saving has to supply the
  // other 5 as zeros; otherwise the record would be shorter than its header says and whatever
  // follows would be read from the wrong place.
  d.m_szPattern = CSize(2, 1);  // 8 bytes of rows
  d.m_hBits = BlockOf({1, 2, 3});
  const auto bytes = Saved([&](HANDLE h) { return d.SaveToFile(h, kStamps.w1, kStamps.w2); });
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 120, bytes.end()),
            (std::vector<BYTE>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST(DyeRecord, LegacyBlockIsSkippedBeforeTheImage) {
  // Legacy size 5 x 2: two blocks of 16-byte rows, 2 x 16 x 2 = 64 bytes.
  const auto rows = Counting(24, 1);
  // A 5-pixel row is 15 bytes, padded to 16. The filler value occurs in neither the rows nor the
  // image, so legacy bytes taken for either would show.
  const auto legacy = std::vector<BYTE>(64, 0xAA);
  const auto image = Counting(32, 50);
  // Bytes past the record show that loading stops at its end, where the next record of a file
  // would begin.
  const std::vector<BYTE> after{0xDE, 0xAD};
  const auto bytes = Concat(
      Concat(Concat(Concat(DyeHeaderBytes({1, {3, 2}, {5, 2}, {4, 2}}), rows), legacy), image),
      after);
  LDye d;
  DWORD end = 0;
  EXPECT_EQ(Loaded(
                bytes, [&](HANDLE h) { return d.LoadFromFile(h); }, &end),
            1);
  EXPECT_EQ(end, bytes.size() - after.size());
  EXPECT_EQ(BlockBytes(d.m_hBits), rows);
  EXPECT_EQ(BlockBytes(d.m_hTexture), image);
  // The record said 5 x 2, but the skipped block leaves no legacy size behind in the dye.
  EXPECT_EQ(d.m_szLegacy, CSize(0, 0));
  EXPECT_EQ(d.m_szPattern, CSize(3, 2));
  EXPECT_EQ(d.m_szTexture, CSize(4, 2));
}

// A zero width makes the legacy block empty whatever the height, so the image follows the rows
// directly.
TEST(DyeRecord, LegacySizeWithoutWidthSkipsNothing) {
  const auto rows = Counting(24, 1);
  const auto image = Counting(32, 50);
  const auto bytes = Concat(Concat(DyeHeaderBytes({1, {3, 2}, {0, 7}, {4, 2}}), rows), image);
  LDye d;
  DWORD end = 0;
  EXPECT_EQ(Loaded(
                bytes, [&](HANDLE h) { return d.LoadFromFile(h); }, &end),
            1);
  EXPECT_EQ(end, bytes.size());
  EXPECT_EQ(BlockBytes(d.m_hTexture), image);
  // Nothing was skipped, so the size stays as read, unlike the 5 x 2 case above, which ends at
  // zero.
  EXPECT_EQ(d.m_szLegacy, CSize(0, 7));
}

TEST(DyeRecord, SizesNoBlockCanHaveAreRefusedAndLeaveTheDye) {
  struct Case {
    // Each case breaks one size. The largest pattern needs about 1.4e19 bytes, more than a signed
    // 64-bit number holds, so a size check has to survive the multiplication itself. The last case
    // asks for 4,000,000 image bytes where 12 are left after the pattern's 4-byte row.
    const char* name;
    DyeFields fields;
  } cases[] = {
      {"negative pattern width", {1, {-3, 2}, {0, 0}, {0, 0}}},
      {"negative pattern height", {1, {3, -2}, {0, 0}, {0, 0}}},
      {"pattern beyond any block", {1, {0x7FFFFFFF, 0x7FFFFFFF}, {0, 0}, {0, 0}}},
      {"negative legacy height", {1, {1, 1}, {2, -1}, {0, 0}}},
      {"negative image size", {1, {1, 1}, {0, 0}, {-1, 4}}},
      {"image beyond the file", {1, {1, 1}, {0, 0}, {1000, 1000}}},
  };
  for (const Case& c : cases) {
    // The rows of a 1 x 1 pattern follow, and a little more.
    const auto bytes = Concat(DyeHeaderBytes(c.fields), std::vector<BYTE>(16, 0x11));
    LDye d;
    EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return d.LoadFromFile(h); }), 0) << c.name;
    // The header says 1 here. Finding 0 shows that header fields do not reach the dye before the
    // sizes and blocks have been accepted, even when the pattern rows themselves could be read.
    EXPECT_EQ(d.m_bPattern, 0) << c.name;
    EXPECT_EQ(d.m_crColor, LDye().m_crColor) << c.name;
    EXPECT_EQ(d.m_hBits, nullptr) << c.name;
  }
}

// A valid record with both a pattern and an image and no legacy block, shared by the two display
// list tests below.
std::vector<BYTE> PatternDyeBytes() {
  return Concat(Concat(DyeHeaderBytes({1, {3, 2}, {0, 0}, {4, 2}}), Counting(24, 1)),
                Counting(32, 9));
}

TEST(DyeRecord, LoadedImageHasNoListOutsideAContext) {
  LDye d;
  EXPECT_EQ(Loaded(PatternDyeBytes(), [&](HANDLE h) { return d.LoadFromFile(h); }), 1);
  // A list number of -1 means that the dye has no list. Loading still succeeds without a context.
  EXPECT_EQ(d.m_nList, -1);
  EXPECT_EQ(d.ListContext(), nullptr);
}

class DyeRecordInContext : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
  // context. The canvas is a fixture member and outlives the dyes local to a test.
  void SetUp() override { ASSERT_TRUE(gl.ok()) << "no OpenGL context: is Mesa's EGL installed?"; }
  GlCanvas gl;
};

TEST_F(DyeRecordInContext, LoadedImageReplacesTheList) {
  LDye d;
  filltest::SetPattern(d, 2, 2, [](int, int) { return Rgb{1, 2, 3}; });
  // Gives the dye a list of its own first, so that the load has something to release.
  ASSERT_EQ(d.PrepareOpenGLPattern(), 1);
  const int before = d.m_nList;
  EXPECT_EQ(Loaded(PatternDyeBytes(), [&](HANDLE h) { return d.LoadFromFile(h); }), 1);
  ASSERT_NE(d.m_nList, -1);
  EXPECT_EQ(glIsList(static_cast<GLuint>(d.m_nList)), GL_TRUE);
  // A list is valid in the context it was made in, so the dye has to remember the current one.
  EXPECT_EQ(d.ListContext(), gl.rc());
  // The list it had is released (its name may be given out again).
  EXPECT_TRUE(d.m_nList == before || glIsList(static_cast<GLuint>(before)) == GL_FALSE);
}

TEST(TextureRecord, NameAndDyesFollowTheHeader) {
  LTexture t(nullptr);
  t.m_strName = "silk";
  t.m_nAttr1 = -5;
  t.m_nAttr2 = 6;
  t.m_nSpecular = 200;
  t.m_nShininess = 64;
  // A new texture already holds one dye, which is why the record below counts 1 without any Add.
  SetFields(*static_cast<LDye*>(t.GetAt(0)));
  const auto bytes = Saved([&](HANDLE h) { return t.SaveToFile(h, kStamps.w1, kStamps.w2); });
  // Shininess comes before specular in the record. The name follows the 48-byte header as a 4-byte
  // length and its characters with no terminator, and the dyes come after it.
  ByteLayout head;
  Head(head, "TEXTURE", 48)
      .U32(1)
      .Zeros(4)
      .I32(-5)
      .I32(6)
      .I32(64)
      .I32(200)
      .Zeros(8)
      .U32(4)
      .Text("silk");
  ASSERT_EQ(bytes.size(), 48u + 4u + 4u + 120u);
  EXPECT_EQ(bytes, Concat(head.bytes(), FieldsHeader(0, {0, 0}, {0, 0})));
}

TEST(TextureRecord, LoadingReplacesTheDyesAndTakesTheName) {
  LTexture source(nullptr);
  source.m_strName = "wool";
  source.m_nAttr1 = 3;
  // With the dye it starts with, the source now has three; the last one gets distinct values so
  // that the order can be checked.
  source.Add(new LDye());
  source.Add(new LDye());
  SetFields(*static_cast<LDye*>(source.GetAt(2)));
  const auto bytes = Saved([&](HANDLE h) { return source.SaveToFile(h, kStamps.w1, kStamps.w2); });

  LTexture t(nullptr);
  // The target holds two dyes before loading. Ending with three rather than five shows
  // replacement, not appending.
  t.Add(new LDye());
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return t.LoadFromFile(h); }), 1);
  ASSERT_EQ(t.GetSize(), 3);
  EXPECT_STREQ(t.m_strName.GetString(), "wool");
  EXPECT_EQ(t.m_nAttr1, 3);
  EXPECT_EQ(static_cast<LDye*>(t.GetAt(2))->m_crKey, RGB(1, 2, 3));
  EXPECT_EQ(static_cast<LDye*>(t.GetAt(0))->m_crKey, LDye().m_crKey);
}

TEST(TextureRecord, MaterialValuesOutOfRangeAreNotTaken) {
  // Specular is accepted from 0 to 255 and shininess from 0 to 128. A value outside its range does
  // not fail the load: the texture keeps the 17 or 33 it had. 0xFFFFFFFF would be -1 as a signed
  // number, so an upper bound alone would let it through.
  struct Case {
    DWORD specular, shininess;
    int expectSpecular, expectShininess;
  } cases[] = {
      {300, 200, 17, 33},
      {255, 128, 255, 128},
      {256, 129, 17, 33},
      {0, 0, 0, 0},
      {0xFFFFFFFF, 0xFFFFFFFF, 17, 33},
  };
  for (const Case& c : cases) {
    ByteLayout b;
    Head(b, "TEXTURE", 48)
        .U32(0)
        .Zeros(4)
        .I32(0)
        .I32(0)
        .U32(c.shininess)
        .U32(c.specular)
        .Zeros(8)
        .U32(0);
    LTexture t(nullptr);
    t.m_nSpecular = 17;
    t.m_nShininess = 33;
    EXPECT_EQ(Loaded(b.bytes(), [&](HANDLE h) { return t.LoadFromFile(h); }), 1);
    EXPECT_EQ(t.m_nSpecular, c.expectSpecular) << c.specular;
    EXPECT_EQ(t.m_nShininess, c.expectShininess) << c.shininess;
    // The record counts no dyes, so even the one a new texture starts with is gone.
    EXPECT_EQ(t.GetSize(), 0);
  }
}

// A 2 x 3 grid with heights and host values.
struct Grid : ::testing::Test {
  // One knot gets a height and another an extra value, so knots swapped or read in the wrong order
  // show up.
  Grid() {
    surftest::MakeGrid(surface, 2, 3, 10, 20, 5, 5);
    surface.Knot(1, 2)->z = 4;
    surface.Knot(0, 1)->m_dExtra = 9;
    surface.m_nAttr1 = 11;
    surface.m_nAttr2 = -12;
  }
  LSurface surface;
};

TEST_F(Grid, SurfaceRecordHoldsKnotsThenRowCurvesThenColumnCurves) {
  const auto bytes = Saved([&](HANDLE h) { return surface.SaveToFile(h, kStamps.w1, kStamps.w2); });
  ByteLayout expected;
  Head(expected, "GRAD", 48).U32(2).U32(3).I32(11).I32(-12).Zeros(16);
  // Knots go row by row. Two rows of three knots have 2 x 2 row curves and 3 x 1 column curves,
  // which gives 48 + 384 + 812 = 1244 bytes.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const LPoint& k = *surface.Knot(r, c);
      expected.Append(PointBytes(k.x, k.y, k.z, k.m_dExtra));
    }
  // Fields not set here keep the defaults of CurveFields, so the grid's curves must match those
  // defaults to compare equal.
  auto curve = [&](const LCurve& c) {
    CurveFields f;
    f.style = c.m_nStyle;
    f.startOffset = c.m_szStartOffset;
    f.endOffset = c.m_szEndOffset;
    expected.Append(CurveBytes(f));
  };
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 2; ++k) curve(*surftest::Row(surface, r, k));
  for (int c = 0; c < 3; ++c) curve(*surftest::Col(surface, c, 0));
  ASSERT_EQ(bytes.size(), 48u + 6 * 64 + (4 + 3) * 116);
  EXPECT_EQ(bytes, expected.bytes());
}

TEST_F(Grid, LoadingReplacesTheGridThenLinksAndBuildsIt) {
  const auto bytes = Saved([&](HANDLE h) { return surface.SaveToFile(h, kStamps.w1, kStamps.w2); });
  LSurface loaded;
  // A grid of another size is there first, so leftover knots or curves would change the snapshot.
  surftest::MakeGrid(loaded, 3, 3, 1, 1);
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 1);
  EXPECT_EQ(surftest::Snapshot(loaded), surftest::Snapshot(surface));
  surftest::ExpectLinkedGrid(loaded);
  EXPECT_NE(loaded.m_pPatches, nullptr);
  EXPECT_EQ(loaded.m_nAttr1, 11);
  EXPECT_EQ(loaded.m_nAttr2, -12);
  EXPECT_EQ(loaded.Knot(0, 1)->m_dExtra, 9);
  // Loaded knots belong to no layer.
  EXPECT_EQ(loaded.Knot(0, 1)->m_pLayer, nullptr);
}

TEST_F(Grid, WrongTagTellsTheUserAndARecordEndingEarlyKeepsTheGrid) {
  auto bytes = Saved([&](HANDLE h) { return surface.SaveToFile(h, kStamps.w1, kStamps.w2); });
  LSurface loaded;
  surftest::MakeGrid(loaded, 3, 3, 1, 1);
  const auto before = surftest::Snapshot(loaded);
  {
    // The inner scope ends this recorder before the second one starts, so the message about the
    // tag cannot be counted against the truncated record.
    RecordingMessages messages;
    auto wrong = bytes;
    wrong[1] = 'X';
    EXPECT_EQ(Loaded(wrong, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error!  LSurface::LoadFromFile()");
  }
  RecordingMessages messages;
  // Losing one byte damages just the last column curve. Everything before it can be read, so the
  // old grid survives only if it is replaced after the whole record has been read.
  bytes.resize(bytes.size() - 1);
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 0);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(surftest::Snapshot(loaded), before);
}

TEST(SplineRecord, HoldsTheControlPointsAndLoadsThemAsPointsOfNoLayer) {
  LLayer layer;
  LSpline spline(&layer);
  for (int i = 0; i < 3; ++i) spline.AddCtlPoint(new LPoint(&layer, 10.0 * i, i * i, 0.5 * i));
  // The attach point is counted in the header, but its position is not written, so the loaded
  // spline has none.
  spline.AddAttachPoint(new LPoint(&layer, 5, 1));
  const auto bytes = Saved([&](HANDLE h) { return spline.SaveToFile(h, kStamps.w1, kStamps.w2); });
  ByteLayout expected;
  Head(expected, "SPLINE", 40).U32(3).U32(1).Zeros(16);
  for (int i = 0; i < 3; ++i) expected.Append(PointBytes(10.0 * i, i * i, 0.5 * i, 0));
  EXPECT_EQ(bytes, expected.bytes());

  LSpline loaded;
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 1);
  ASSERT_EQ(loaded.m_aCtlPts.GetSize(), 3);
  EXPECT_EQ(loaded.m_aAttachPts.GetSize(), 0);
  // Three control points give two segments, which shows that the curve is built as part of
  // loading.
  EXPECT_EQ(loaded.m_aBeziers.GetSize(), 2);
  for (int i = 0; i < 3; ++i) {
    const LPoint* p = loaded.m_aCtlPts.GetAt(i);
    EXPECT_EQ(p->m_pLayer, nullptr);
    EXPECT_EQ(p->x, 10.0 * i);
    EXPECT_EQ(p->z, 0.5 * i);
  }
  // The loaded points have no layer, and this test deletes them itself.
  for (int i = 0; i < 3; ++i) delete loaded.m_aCtlPts.GetAt(i);
}

// The values differ from one another, so two swapped fields would change the record. LightBytes
// repeats them.
void SetLight(LLight& l, int type, int id) {
  l.m_dwType = type;
  l.m_crDiffuse = RGB(1, 2, 3);
  l.m_crSpecular = RGB(4, 5, 6);
  l.m_crAmbient = RGB(7, 8, 9);
  l.m_nLightID = id;
  l.m_bEnable = 0;
  for (int i = 0; i < 4; ++i) l.m_fPosition[i] = 1.5f * i, l.m_fParam[i] = -0.25f * i;
  l.m_fConstAtten = 0.125f;
  l.m_fParam2[0] = 2;
  l.m_fParam2[1] = 3;
}

std::vector<BYTE> LightBytes(int type, int id) {
  ByteLayout b;
  Head(b, "LIGHT", 100)
      .I32(type)
      .U32(RGB(1, 2, 3))
      .U32(RGB(4, 5, 6))
      .U32(RGB(7, 8, 9))
      .I32(id)
      .I32(0);
  for (int i = 0; i < 4; ++i) b.F32(1.5f * i);
  // The formula has to match the one in SetLight exactly: for i = 0 it gives negative zero, whose
  // bytes differ from those of a plain 0.
  for (int i = 0; i < 4; ++i) b.F32(-0.25f * i);
  b.F32(0.125f).F32(2).F32(3).Zeros(16);
  return b.bytes();
}

TEST(LightRecord, HoldsEveryMemberAndLoadsThemBack) {
  LLight light(GL_LIGHT5);
  SetLight(light, 42, GL_LIGHT5);
  const auto bytes = Saved([&](HANDLE h) { return light.SaveToFile(h, kStamps.w1, kStamps.w2); });
  EXPECT_EQ(bytes, LightBytes(42, GL_LIGHT5));

  LLight loaded(GL_LIGHT0);
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return loaded.LoadFromFile(h); }), 1);
  EXPECT_EQ(Saved([&](HANDLE h) { return loaded.SaveToFile(h, kStamps.w1, kStamps.w2); }), bytes);

  auto wrong = bytes;
  wrong[0] = 'N';
  // A wrong tag must be noticed before any member is set, so the light keeps its id and default
  // colours.
  LLight untouched(GL_LIGHT1);
  EXPECT_EQ(Loaded(wrong, [&](HANDLE h) { return untouched.LoadFromFile(h); }), 0);
  EXPECT_EQ(untouched.m_nLightID, GL_LIGHT1);
  EXPECT_EQ(untouched.m_crDiffuse, LLight().m_crDiffuse);
}

// An environment whose settings and lights all differ from the defaults.
void SetEnvironment(LEnviroment& e, int lights) {
  e.m_bLighting = 0;
  e.m_crAmbient = RGB(11, 22, 33);
  e.m_nParam1 = 1, e.m_nParam2 = -2, e.m_nParam3 = 3, e.m_nParam4 = -4, e.m_nParam5 = 5;
  // The array holds plain pointers, so the default lights are deleted before it is emptied.
  for (int i = 0; i < e.m_aLights.GetSize(); ++i) delete e.m_aLights.GetAt(i);
  e.m_aLights.RemoveAll();
  for (int i = 0; i < lights; ++i) {
    auto* l = new LLight(GL_LIGHT4 + i);
    SetLight(*l, 100 + i, GL_LIGHT4 + i);
    e.m_aLights.Add(l);
  }
}

TEST(EnvironmentRecord, HoldsSettingsThenEachLightWithItsTypeFlag) {
  LEnviroment e;
  SetEnvironment(e, 2);
  const auto bytes = Saved([&](HANDLE h) { return e.SaveToFile(h, kStamps.w1, kStamps.w2); });
  ByteLayout expected;
  Head(expected, "ENV", 112)
      .I32(0)
      .U32(RGB(11, 22, 33))
      .I32(1)
      .I32(-2)
      .I32(3)
      .I32(-4)
      .I32(5)
      .U32(2)
      .Zeros(64);
  // The type is written twice for each light: once as 4 bytes ahead of its record and once inside
  // it. Two lights make 112 + 2 x (4 + 100) = 320 bytes.
  for (int i = 0; i < 2; ++i) expected.U32(100 + i).Append(LightBytes(100 + i, GL_LIGHT4 + i));
  EXPECT_EQ(bytes, expected.bytes());
}

TEST(EnvironmentRecord, LoadingRestoresSettingsAndLights) {
  LEnviroment source;
  SetEnvironment(source, 3);
  const auto bytes = Saved([&](HANDLE h) { return source.SaveToFile(h, kStamps.w1, kStamps.w2); });
  LEnviroment e;
  DWORD end = 0;
  // The three extra bytes must stay unread, since the number of lights alone decides where the
  // record ends.
  EXPECT_EQ(Loaded(
                Concat(bytes, {1, 2, 3}), [&](HANDLE h) { return e.LoadFromFile(h); }, &end),
            1);
  EXPECT_EQ(end, bytes.size());
  EXPECT_EQ(e.m_aLights.GetSize(), 3);
  EXPECT_EQ(Saved([&](HANDLE h) { return e.SaveToFile(h, kStamps.w1, kStamps.w2); }), bytes);
}

// The lights a host holds keep living through a load: the values go into
// them, and only the difference in count comes or goes.
TEST(EnvironmentRecord, LoadingKeepsTheLightsTheEnvironmentHas) {
  // Fewer, as many and more lights than the four a new environment has, so lights are removed,
  // kept or added.
  for (int count : {2, 4, 6}) {
    SCOPED_TRACE(count);
    LEnviroment source;
    SetEnvironment(source, count);
    const auto bytes =
        Saved([&](HANDLE h) { return source.SaveToFile(h, kStamps.w1, kStamps.w2); });
    LEnviroment e;  // four lights
    std::vector<LLight*> before;
    for (int i = 0; i < e.m_aLights.GetSize(); ++i) before.push_back(e.m_aLights.GetAt(i));
    ASSERT_EQ(Loaded(bytes, [&](HANDLE h) { return e.LoadFromFile(h); }), 1);
    ASSERT_EQ(e.m_aLights.GetSize(), count);
    // Compares addresses without following them, and just for the lights both sides have: with a
    // count of 2, the last two old pointers are no longer in the array.
    for (int i = 0; i < std::min(count, 4); ++i) EXPECT_EQ(e.m_aLights.GetAt(i), before[i]) << i;
    EXPECT_EQ(Saved([&](HANDLE h) { return e.SaveToFile(h, kStamps.w1, kStamps.w2); }), bytes);
  }
}

TEST(EnvironmentRecord, RecordEndingEarlyLeavesTheEnvironment) {
  LEnviroment source;
  SetEnvironment(source, 3);
  auto bytes = Saved([&](HANDLE h) { return source.SaveToFile(h, kStamps.w1, kStamps.w2); });
  // The cut falls in the 16 zero bytes that end the last light. The settings and two full lights
  // come before it, and none of them may reach the environment.
  bytes.resize(bytes.size() - 10);
  LEnviroment e;
  // Saved bytes serve as the snapshot, covering the settings and the lights in one comparison.
  const auto before = Saved([&](HANDLE h) { return e.SaveToFile(h, kStamps.w1, kStamps.w2); });
  EXPECT_EQ(Loaded(bytes, [&](HANDLE h) { return e.LoadFromFile(h); }), 0);
  EXPECT_EQ(Saved([&](HANDLE h) { return e.SaveToFile(h, kStamps.w1, kStamps.w2); }), before);
}

}  // namespace
