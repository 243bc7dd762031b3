// LDye on the device context: the solid colour with its overlap, the
// pattern tiled where the tiling flags allow, and the two previews.
#include "fill_fixtures.h"

#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LyRgnPtMapForm.h>

#include <gtest/gtest.h>

using namespace filltest;

namespace {

constexpr Rgb kBackground{50, 60, 70};

// A 4 x 3 pattern of distinct colours, none of them the background.
Rgb PatternPixel(int x, int y) { return {BYTE(10 + 40 * x), BYTE(10 + 60 * y), 99}; }

LDye PatternDye(int width = 4, int height = 3) {
  LDye d;
  SetPattern(d, width, height, PatternPixel);
  return d;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

struct TilingCase {
  int tileX, tileY;
};
const TilingCase kTilings[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};

// Tiles start at origin - offset + ptOrg = (2, 1) - (1, 0) + (0, 0) = (1, 1);
// without a flag only the tile of index 0 in that direction is drawn.
TEST(LDyeDraw, DrawExTilesThePatternWhereTheFlagsAllow) {
  for (const TilingCase& t : kTilings) {
    MemoryDC dc(20, 12, kBackground);
    LDye d = PatternDye();
    d.m_bTileX = t.tileX;
    d.m_bTileY = t.tileY;
    d.m_ptOrigin = CPoint(2, 1);
    d.m_ptOffset = CPoint(1, 0);
    tagRECT rc{0, 0, 20, 12};
    CPoint org(0, 0);
    LyRgnPtMapForm form{1.0, 0.0, 0.0};
    d.DrawEx(dc.dc(), 0, &rc, &form, org);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool drawn =
            (t.tileX || FloorDiv(x - 1, 4) == 0) && (t.tileY || FloorDiv(y - 1, 3) == 0);
        const Rgb want = drawn ? PatternPixel(FloorMod(x - 1, 4), FloorMod(y - 1, 3)) : kBackground;
        ASSERT_EQ(dc.At(x, y), want) << "tiles " << t.tileX << t.tileY << " at " << x << ", " << y;
      }
  }
}

TEST(LDyeDraw, DrawExFollowsTheCallersOrigin) {
  MemoryDC dc(12, 6, kBackground);
  LDye d = PatternDye();
  tagRECT rc{0, 0, 12, 6};
  CPoint org(-3, 2);
  d.DrawEx(dc.dc(), 0, &rc, nullptr, org);
  EXPECT_EQ(dc.At(0, 2), PatternPixel(3, 0));
  EXPECT_EQ(dc.At(1, 2), PatternPixel(0, 0));
  EXPECT_EQ(dc.At(1, 1), PatternPixel(0, 2));
}

TEST(LDyeDraw, DrawLeavesPatternsToTheRenderer) {
  MemoryDC dc(8, 8, kBackground);
  LDye d = PatternDye();
  tagRECT rc{0, 0, 8, 8};
  CPoint org(0, 0);
  LyRgnPtMapForm form{1.0, 0.0, 0.0};
  d.Draw(dc.dc(), 0, &rc, &form, org);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dc.At(x, y), kBackground) << x << ", " << y;
}

struct SolidCase {
  double scale;
  int widen;  // trunc(5 / scale)
};

// The colour reaches past the rectangle by 5 device pixels seen at the
// mapping's scale, and the caller's rectangle says how far it went.
TEST(LDyeDraw, SolidColourWidensTheRectangleByFiveOverScale) {
  const SolidCase cases[] = {{2.0, 2}, {1.0, 5}, {0.5, 10}, {10.0, 0}, {0.0, 5}};
  for (const SolidCase& c : cases) {
    for (bool extended : {false, true}) {
      MemoryDC dc(50, 50, kBackground);
      LDye d;
      d.m_crColor = RGB(200, 100, 0);
      tagRECT rc{20, 20, 30, 30};
      CPoint org(0, 0);
      LyRgnPtMapForm form{c.scale, 0.0, 0.0};
      if (extended)
        d.DrawEx(dc.dc(), 0, &rc, &form, org);
      else
        d.Draw(dc.dc(), 0, &rc, &form, org);
      const int l = 20 - c.widen, r = 30 + c.widen;
      EXPECT_EQ(rc.left, l) << "scale " << c.scale;
      EXPECT_EQ(rc.top, l);
      EXPECT_EQ(rc.right, r);
      EXPECT_EQ(rc.bottom, r);
      const Rgb colour{200, 100, 0};
      EXPECT_EQ(dc.At(l, l), colour) << "scale " << c.scale;
      EXPECT_EQ(dc.At(r - 1, r - 1), colour) << "scale " << c.scale;
      EXPECT_EQ(dc.At(l - 1, 25), kBackground) << "scale " << c.scale;
      EXPECT_EQ(dc.At(r, 25), kBackground) << "scale " << c.scale;
      EXPECT_EQ(dc.At(25, r), kBackground) << "scale " << c.scale;
    }
  }
}

TEST(LDyeDraw, SolidColourLeavesTheDeviceContextAsItWas) {
  MemoryDC dc(20, 20, kBackground);
  HGDIOBJ pen = GetCurrentObject(dc.hdc(), OBJ_PEN);
  HGDIOBJ brush = GetCurrentObject(dc.hdc(), OBJ_BRUSH);
  LDye d;
  tagRECT rc{5, 5, 10, 10};
  CPoint org(0, 0);
  LyRgnPtMapForm form{1.0, 0.0, 0.0};
  d.Draw(dc.dc(), 0, &rc, &form, org);
  EXPECT_EQ(GetCurrentObject(dc.hdc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc.hdc(), OBJ_BRUSH), brush);
}

struct IconCase {
  int patternWidth, patternHeight;
  tagRECT rect;
  int zoom, left, top;  // expected zoom and placement of the icon
};

// The icon is the pattern scaled by the smaller fit, nearest neighbour,
// centred in the rectangle.
TEST(LDyeDraw, IconFitsAndCentresThePattern) {
  const IconCase cases[] = {
      {4, 2, {0, 0, 20, 20}, 5, 0, 5},  // width limits: 20 x 10, 5 rows above
      {2, 3, {2, 0, 22, 9}, 3, 9, 0},   // height limits: 6 x 9, 7 columns left
  };
  for (const IconCase& c : cases) {
    MemoryDC dc(24, 24, kBackground);
    LDye d = PatternDye(c.patternWidth, c.patternHeight);
    CRect rc(c.rect);
    d.DrawIcon(dc.dc(), &rc);
    const int w = c.patternWidth * c.zoom, h = c.patternHeight * c.zoom;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const bool inIcon = x >= c.left && x < c.left + w && y >= c.top && y < c.top + h;
        const Rgb want =
            inIcon ? PatternPixel((x - c.left) / c.zoom, (y - c.top) / c.zoom) : kBackground;
        ASSERT_EQ(dc.At(x, y), want)
            << c.patternWidth << " x " << c.patternHeight << " at " << x << ", " << y;
      }
  }
}

// A plain colour preview is a rectangle of the colour outlined by the
// selected pen.
TEST(LDyeDraw, PlainColourIconsUseTheSelectedPen) {
  for (bool tiled : {false, true}) {
    MemoryDC dc(16, 16, kBackground);
    LDye d;
    d.m_crColor = RGB(0, 200, 0);
    CRect rc(2, 3, 12, 10);
    if (tiled)
      d.DrawIconEx(dc.dc(), &rc, 2.0, LPoint(0.0, 0.0));
    else
      d.DrawIcon(dc.dc(), &rc);
    EXPECT_EQ(dc.At(2, 3), (Rgb{0, 0, 0}));
    EXPECT_EQ(dc.At(11, 9), (Rgb{0, 0, 0}));
    EXPECT_EQ(dc.At(6, 6), (Rgb{0, 200, 0}));
    EXPECT_EQ(dc.At(12, 6), kBackground);
  }
}

// Tiles of the pattern at zoom 2 (8 x 6), from the rectangle's corner
// moved by trunc(ptOrg) = (1, 1), clipped to the rectangle.
TEST(LDyeDraw, TiledIconZoomsClipsAndTilesWhereTheFlagsAllow) {
  for (const TilingCase& t : kTilings) {
    MemoryDC dc(30, 30, kBackground);
    LDye d = PatternDye();
    d.m_bTileX = t.tileX;
    d.m_bTileY = t.tileY;
    CRect rc(5, 5, 25, 25);
    d.DrawIconEx(dc.dc(), &rc, 2.0, LPoint(1.7, 1.2));
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const int dx = x - 6, dy = y - 6;
        const bool inRect = x >= 5 && x < 25 && y >= 5 && y < 25;
        const bool drawn =
            inRect && (t.tileX || FloorDiv(dx, 8) == 0) && (t.tileY || FloorDiv(dy, 6) == 0);
        const Rgb want =
            drawn ? PatternPixel(FloorMod(dx, 8) / 2, FloorMod(dy, 6) / 2) : kBackground;
        ASSERT_EQ(dc.At(x, y), want) << "tiles " << t.tileX << t.tileY << " at " << x << ", " << y;
      }
  }
}

TEST(LDyeDraw, TiledIconRestoresTheClipRegion) {
  MemoryDC dc(20, 20, kBackground);
  LDye d = PatternDye();
  CRect rc(5, 5, 10, 10);
  d.DrawIconEx(dc.dc(), &rc, 1.0, LPoint(0.0, 0.0));
  HRGN clip = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetClipRgn(dc.hdc(), clip), 0);
  DeleteObject(clip);
}

struct KeyedIconCase {
  int fillMode;
  bool keyShowsBackground;
};

// Only fill mode 2 exactly cuts out the key colour; the other pixels
// cover the background in every mode.
TEST(LDyeDraw, TiledIconCutsOutTheKeyColourInKeyedModeOnly) {
  const KeyedIconCase cases[] = {{kDyeFillKeyed, true},
                                 {kDyeFillPlain, false},
                                 {kDyeFillShading, false},
                                 {kDyeFillKeyed | kDyeFillShading, false}};
  for (const KeyedIconCase& c : cases) {
    MemoryDC dc(8, 6, kBackground);
    LDye d = PatternDye();
    d.m_nFillMode = c.fillMode;
    const Rgb key = PatternPixel(1, 0);
    d.m_crKey = RGB(key.r, key.g, key.b);
    CRect rc(0, 0, 8, 6);
    d.DrawIconEx(dc.dc(), &rc, 1.0, LPoint(0.0, 0.0));
    EXPECT_EQ(dc.At(1, 0), c.keyShowsBackground ? kBackground : key) << "mode " << c.fillMode;
    EXPECT_EQ(dc.At(5, 0), c.keyShowsBackground ? kBackground : key) << "mode " << c.fillMode;
    EXPECT_EQ(dc.At(0, 0), PatternPixel(0, 0)) << "mode " << c.fillMode;
    EXPECT_EQ(dc.At(3, 2), PatternPixel(3, 2)) << "mode " << c.fillMode;
  }
}

// A fabric of a plain colour under a pattern: the colour fills the
// rectangle widened by 5, and the pattern tiles over all of it.
TEST(LDyeDraw, TextureShowsItsPatternTiledOverTheColour) {
  MemoryDC dc(24, 18, kBackground);
  LTexture fabric(nullptr);
  auto* pattern = new LDye();
  SetPattern(*pattern, 4, 3, PatternPixel);
  fabric.Add(pattern);
  tagRECT rc{5, 5, 19, 13};
  CPoint org(0, 0);
  LyRgnPtMapForm form{1.0, 0.0, 0.0};
  fabric.DrawEx(dc.dc(), 0, &rc, &form, org);
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.bottom, 18);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(dc.At(x, y), PatternPixel(x % 4, y % 3)) << x << ", " << y;
}

// A pattern whose block is smaller than its size says, or that has no
// size, draws nothing rather than reading past the block.
TEST(LDyeDraw, PatternsWithoutWholeRowsDrawNothing) {
  MemoryDC dc(40, 40, kBackground);
  LDye shortRows = PatternDye();
  shortRows.m_szPattern = CSize(40, 40);
  LDye noSize = PatternDye();
  noSize.m_szPattern = CSize(0, 0);
  for (LDye* d : {&shortRows, &noSize}) {
    tagRECT rc{0, 0, 40, 40};
    CPoint org(0, 0);
    d->DrawEx(dc.dc(), 0, &rc, nullptr, org);
    CRect icon(0, 0, 40, 40);
    d->DrawIcon(dc.dc(), &icon);
    d->DrawIconEx(dc.dc(), &icon, 1.0, LPoint(0.0, 0.0));
  }
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(dc.At(x, y), kBackground) << x << ", " << y;
}

}  // namespace
