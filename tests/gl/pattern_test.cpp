// Pattern dyes on flat regions: tiles of the pattern's size times its
// zoom from the dye's origin, the display list called only in the context
// it was compiled in, tiling switched off, one tile stretched over a
// fabric without a tile size, and the pattern turned.
#include "render_fixture.h"

#include <cmath>

namespace rendertest {
namespace {

constexpr COLORREF kGreen = RGB(30, 200, 60);
constexpr int kTile = 64;
constexpr int kStripe = 8;

// Red in the first columns, blue in the first rows, green elsewhere.
COLORREF Stripes(int x, int y) { return x < kStripe ? kRed : y < kStripe ? kBlue : kGreen; }

bool Reddish(const Rgb& c) { return c.r > 150 && c.g < 100; }

// Paints the whole of the dye's prepared OpenGL image in one colour, in place.
void RepaintImage(LDye& dye, COLORREF c) {
  auto* image = static_cast<BYTE*>(GlobalLock(dye.m_hTexture));
  for (int i = 0; i < dye.m_szTexture.cx * dye.m_szTexture.cy; ++i) {
    image[4 * i] = GetRValue(c);
    image[4 * i + 1] = GetGValue(c);
    image[4 * i + 2] = GetBValue(c);
  }
  GlobalUnlock(dye.m_hTexture);
}

class Patterns : public RenderTest {
 protected:
  SIZE WindowSize() const override { return {160, 140}; }
  SIZE ScreenSize() const override { return {170, 150}; }

  // A region over (4, 4) ... (156, 136), centred at (80, 70), wearing the
  // stripes at zoom 1.
  LRgn* StripedRegion() {
    LRgn* rgn = SquareRegion(m_layer, 4, 4, 156, 136, kPaper);
    PaintPattern(FirstDye(*rgn), kTile, kTile, Stripes);
    return rgn;
  }
};

// The tiles start at the region's centre (the dye's origin and offset are
// 0): the red columns at x = 80 + 64k, the blue rows above y = 70 - 64k.
// Going down the drawing the pattern runs from its last row to its first.
TEST_F(Patterns, RepeatEverySixtyFourUnitsFromTheRegionsCentre) {
  StripedRegion();
  RenderWindow(m_layer);
  for (int x : {18, 21, 82, 85, 146, 149})
    EXPECT_TRUE(Reddish(WindowAt(x, 30))) << x << ": " << WindowAt(x, 30);
  for (int x : {30, 50, 70, 95, 130})
    EXPECT_TRUE(Near(WindowAt(x, 30), RgbOf(kGreen), 3)) << x << ": " << WindowAt(x, 30);
  for (int y : {64, 67, 128, 131})
    EXPECT_TRUE(Near(WindowAt(50, y), RgbOf(kBlue), 3)) << y << ": " << WindowAt(50, y);
  for (int y : {30, 50, 75, 100})
    EXPECT_TRUE(Near(WindowAt(50, y), RgbOf(kGreen), 3)) << y << ": " << WindowAt(50, y);
  // The whole picture repeats with the tile.
  for (int y = 6; y < 70; y += 3)
    for (int x = 6; x < 90; ++x)
      ASSERT_TRUE(Near(WindowAt(x, y), WindowAt(x + kTile, y + kTile), 3))
          << x << ", " << y << ": " << WindowAt(x, y) << " vs " << WindowAt(x + kTile, y + kTile);
}

// Twice the zoom, twice the tile; the dye's origin moves the tiles.
TEST_F(Patterns, ZoomAndOriginPlaceTheTiles) {
  LDye& dye = FirstDye(*StripedRegion());
  dye.m_dZoomX = 2;
  dye.m_ptOrigin = CPoint(-40, 0);
  RenderWindow(m_layer);
  // Red from x = 80 - 40 for 16 units, next at 40 + 128.
  for (int x : {43, 52}) EXPECT_TRUE(Reddish(WindowAt(x, 30))) << x << ": " << WindowAt(x, 30);
  for (int x : {20, 60, 100, 150})
    EXPECT_FALSE(Reddish(WindowAt(x, 30))) << x << ": " << WindowAt(x, 30);
}

// The window's context calls the dye's list when the dye compiled it
// there; everywhere else the dye's pixels are uploaded. Here the image
// block is repainted after compiling, so each way shows.
TEST_F(Patterns, WindowContextCallsTheListMemoryContextUploadsThePixels) {
  LRgn* rgn = StripedRegion();
  LDye& dye = FirstDye(*rgn);
  m_layer.SetOpenGLDC();
  ASSERT_EQ(dye.PrepareOpenGLPattern(), 1);
  RepaintImage(dye, kBlue);

  RenderWindow(m_layer);
  EXPECT_TRUE(Near(WindowAt(50, 30), RgbOf(kGreen), 3)) << WindowAt(50, 30);
  Canvas target(m_screenW, m_screenH);
  RenderInto(target, m_layer, RECT{0, 0, 0, 0});
  EXPECT_TRUE(Near(RgbOf(target.At(50, 30)), RgbOf(kBlue), 3)) << RgbOf(target.At(50, 30));
}

// Rendering after rendering in the memory context shows the dye's pixels
// as they are at the time: repainted in place, a new image of another
// size, a new dye of that size.
TEST_F(Patterns, MemoryContextShowsThePixelsOfEachRendering) {
  LRgn* rgn = StripedRegion();
  Canvas target(m_screenW, m_screenH);
  const auto render = [&] {
    RenderInto(target, m_layer, RECT{0, 0, 0, 0});
    return RgbOf(target.At(50, 30));
  };
  const auto repaint = [&](COLORREF c) { RepaintImage(FirstDye(*rgn), c); };
  EXPECT_TRUE(Near(render(), RgbOf(kGreen), 3)) << render();
  EXPECT_TRUE(Near(render(), RgbOf(kGreen), 3)) << render();
  repaint(kBlue);
  EXPECT_TRUE(Near(render(), RgbOf(kBlue), 3)) << render();
  repaint(kRed);
  EXPECT_TRUE(Near(render(), RgbOf(kRed), 3)) << render();
  PaintPattern(FirstDye(*rgn), 2 * kTile, kTile, [](int, int) { return kGreen; });
  EXPECT_TRUE(Near(render(), RgbOf(kGreen), 3)) << render();

  // The texture and its dye let go of, and a new dye of the same size,
  // made where the allocator likes (often where the last one was).
  rgn->SetTexture(nullptr);
  new LTexture(rgn);
  ASSERT_EQ(rgn->m_pTexture->GetSize(), 1);
  PaintPattern(FirstDye(*rgn), 2 * kTile, kTile, [](int, int) { return kBlue; });
  EXPECT_TRUE(Near(render(), RgbOf(kBlue), 3)) << render();
}

// A list compiled in the memory context names nothing in the window's
// context, or another dye's image: the window uploads this dye's pixels.
TEST_F(Patterns, ListOfTheOtherContextIsNotCalled) {
  StripedRegion();  // its list belongs to the memory context
  m_layer.SetOpenGLDC();
  LDye other;
  PaintPattern(other, kTile, kTile, [](int, int) { return kBlue; });  // a list of the window's
  RenderWindow(m_layer);
  EXPECT_TRUE(Near(WindowAt(50, 30), RgbOf(kGreen), 3)) << WindowAt(50, 30);
  EXPECT_TRUE(Reddish(WindowAt(82, 30))) << WindowAt(82, 30);
}

TEST_F(Patterns, WithoutHorizontalTilingTheStripeComesOnce) {
  FirstDye(*StripedRegion()).m_bTileX = 0;
  RenderWindow(m_layer);
  EXPECT_TRUE(Reddish(WindowAt(84, 30))) << WindowAt(84, 30);
  EXPECT_FALSE(Reddish(WindowAt(148, 30))) << WindowAt(148, 30);
}

TEST_F(Patterns, PatternThatWasNeverPreparedShowsNothing) {
  LRgn* rgn = SquareRegion(m_layer, 4, 4, 156, 136, kPaper);
  FirstDye(*rgn).m_bPattern = 1;
  RenderWindow(m_layer);
  EXPECT_EQ(WindowAt(80, 70), RgbOf(kPaper));
}

// Turned by a quarter, the red columns become rows.
TEST_F(Patterns, TurnedByTheDyesAngle) {
  FirstDye(*StripedRegion()).m_dExtra = std::acos(-1.0) / 2;
  RenderWindow(m_layer);
  int redInRow = 0, redInColumn = 0;
  for (int i = 6; i < 134; ++i) {
    redInRow += Reddish(WindowAt(i, 30));
    redInColumn += Reddish(WindowAt(30, i));
  }
  EXPECT_LT(redInRow, 3);
  EXPECT_GE(redInColumn, 2 * kStripe - 2);  // two bands across the column
}

// A fabric without a tile size (a region kind with none, or the height of
// a surface region drawn flat) gets one tile stretched over its bounding
// box in that direction, the pattern running as on any flat quad: its last
// row at the top.
struct StretchCase {
  DWORD type;
  const char* name;
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class StretchedTile : public Patterns, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(StretchedTile, OneTileCoversTheBoxTopToBottom) {
  LRgn* rgn = SquareRegion(m_layer, 10, 10, 150, 130, kPaper);
  rgn->m_dwType = GetParam().type;
  PaintPattern(FirstDye(*rgn), kTile, kTile,
               [](int, int y) { return y < kTile / 2 ? kRed : kBlue; });
  RenderWindow(m_layer);
  for (int x : {15, 80, 145}) {
    for (int y : {14, 40, 64})
      EXPECT_TRUE(Near(WindowAt(x, y), RgbOf(kBlue), 3))
          << x << ", " << y << ": " << WindowAt(x, y);
    for (int y : {76, 100, 126})
      EXPECT_TRUE(Near(WindowAt(x, y), RgbOf(kRed), 3)) << x << ", " << y << ": " << WindowAt(x, y);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, StretchedTile,
                         ::testing::Values(StretchCase{kRgnShadingKind, "KindWithoutTile"},
                                           StretchCase{kRgnSurface, "SurfaceRegionDrawnFlat"}));

}  // namespace
}  // namespace rendertest
