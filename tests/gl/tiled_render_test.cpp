// Tiled rendering: a picture rendered in tiles smaller than it is the
// picture rendered whole, pixel for pixel, across the seams of stencils,
// holes, patterns, surfaces, curves and text blocks; rows arrive in order
// and progress counts the tiles.
#include <quorl/gl/tiled_render.h>

#include "render_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using rendertest::FirstDye;
using rendertest::PaintPattern;
using rendertest::PolygonRegion;
using rendertest::SquareRegion;

constexpr int kWidth = 150, kHeight = 110;

// The module's contexts on a memory DC, for a screen of the given size.
class Contexts {
 public:
  Contexts(int screenW, int screenH) {
    quorl::SetScreenSize(screenW, screenH);
    m_dc = CreateCompatibleDC(nullptr);
    m_open = OpenGLInit(nullptr, m_dc) == 1;
  }
  ~Contexts() {
    if (m_open) OpenGLClose(nullptr);
    DeleteDC(m_dc);
    quorl::SetScreenSize(1920, 1080);
  }
  bool ok() const { return m_open; }

 private:
  HDC m_dc = nullptr;
  bool m_open = false;
};

class TiledRender : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxTellDllEnviroment(&m_env);
    Contexts gl(kWidth, kHeight);  // patterns are prepared in a context
    ASSERT_TRUE(gl.ok()) << "no OpenGL: is Mesa's EGL installed?";
    BuildScene();
  }
  void TearDown() override {
    AfxTellDllBkgndLayer(nullptr);
    AfxTellDllEnviroment(nullptr);
  }

  void BuildScene() {
    // A six-sided region whose outline crosses every seam, with a pattern.
    LRgn* hexagon =
        PolygonRegion(m_layer, {{5, 30}, {30, 4}, {70, 6}, {95, 35}, {70, 70}, {20, 66}}, 0);
    PaintPattern(FirstDye(*hexagon), 8, 8, [](int x, int y) {
      return (x / 2 + y / 2) % 2 ? RGB(240, 200, 20) : RGB(30, 90, 200);
    });
    FirstDye(*hexagon).m_dZoomX = FirstDye(*hexagon).m_dZoomY = 1.5;
    // A hole cut by the background layer, and a raised surface.
    SquareRegion(m_background, 40, 25, 58, 44, RGB(0, 0, 0));
    AfxTellDllBkgndLayer(&m_background);
    LRgn* raised = SquareRegion(m_layer, 55, 40, 96, 76, RGB(200, 60, 60));
    m_surface = new LSurface(raised);
    m_surface->Create(LPoint(55, 40), LPoint(96, 40), LPoint(55, 76), LPoint(96, 76));
    m_surface->InsertRow(1, 0.5);
    m_surface->InsertCol(1, 0.5);
    m_surface->Knot(1, 1)->z = 30;
    m_surface->SetDirty(1);
    raised->Build();
    // A curve over it all and a text block across a seam.
    quorl::test::Curve(m_layer, quorl::test::Node(m_layer, 2, 72),
                       quorl::test::Node(m_layer, 98, 3));
    rendertest::AddTextBlock(m_layer, "Seam", 14, RGB(10, 120, 40), 14, 48);
  }

  quorl::TiledPicture Picture() const {
    quorl::TiledPicture p;
    p.width = kWidth, p.height = kHeight;
    p.scale = 1.5;
    p.origin = POINT{-2, -1};
    p.flags = 3;
    return p;
  }

  // The picture rendered in tiles of screenW x screenH; empty on failure.
  std::vector<BYTE> Render(int screenW, int screenH) {
    Contexts gl(screenW, screenH);
    if (!gl.ok()) return {};
    std::vector<BYTE> picture(size_t(kWidth) * kHeight * 4);
    int nextRow = 0;
    LLayer* layers[] = {&m_layer};
    const bool rendered = quorl::RenderTiled(
        layers, 1, Picture(), [&](const BYTE* bits, int stride, int y, int count) {
          EXPECT_EQ(y, nextRow) << "rows arrive in order";
          for (int r = 0; r < count; ++r)
            std::memcpy(&picture[size_t(y + r) * kWidth * 4], bits + size_t(r) * stride,
                        size_t(kWidth) * 4);
          nextRow = y + count;
          return true;
        });
    EXPECT_EQ(nextRow, kHeight) << "every row arrives";
    return rendered ? picture : std::vector<BYTE>();
  }

  LEnviroment m_env;
  LLayer m_layer, m_background;
  LSurface* m_surface = nullptr;  // owned by its region
};

TEST_F(TiledRender, TilesMeetWithoutSeams) {
  const std::vector<BYTE> whole = Render(kWidth, kHeight);
  ASSERT_FALSE(whole.empty());
  // The scene is there: pattern, surface and text colours all show.
  int pattern = 0, text = 0, paper = 0;
  for (size_t i = 0; i < whole.size(); i += 4) {
    const int b = whole[i], g = whole[i + 1], r = whole[i + 2];
    pattern += b > 150 && r < 80;
    text += g > 90 && r < 60 && b < 80;
    paper += r == 255 && g == 255 && b == 255;
  }
  EXPECT_GT(pattern, 200);
  EXPECT_GT(text, 10);
  EXPECT_GT(paper, 1000);
  // Tiles of odd sizes, so that seams fall across every part of the scene.
  for (const SIZE tile : {SIZE{37, 23}, SIZE{kWidth, 16}, SIZE{64, kHeight}}) {
    const std::vector<BYTE> tiled = Render(tile.cx, tile.cy);
    ASSERT_EQ(tiled.size(), whole.size());
    int differing = 0;
    for (size_t i = 0; i < whole.size(); i += 4)
      differing +=
          whole[i] != tiled[i] || whole[i + 1] != tiled[i + 1] || whole[i + 2] != tiled[i + 2];
    EXPECT_EQ(differing, 0) << "tiles of " << tile.cx << " x " << tile.cy;
  }
}

TEST_F(TiledRender, ProgressCountsTheTilesAndCanStop) {
  Contexts gl(37, 23);
  ASSERT_TRUE(gl.ok());
  LLayer* layers[] = {&m_layer};
  const auto keep = [](const BYTE*, int, int, int) { return true; };
  std::vector<std::pair<int, int>> told;
  ASSERT_TRUE(quorl::RenderTiled(layers, 1, Picture(), keep, [&](int done, int total) {
    told.emplace_back(done, total);
    return true;
  }));
  ASSERT_EQ(told.size(), 25u) << "5 x 5 tiles of 37 x 23 cover 150 x 110";
  for (size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i], std::make_pair(int(i) + 1, 25));
  int calls = 0;
  EXPECT_FALSE(
      quorl::RenderTiled(layers, 1, Picture(), keep, [&](int, int) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3) << "rendering stops when asked";
  EXPECT_FALSE(
      quorl::RenderTiled(layers, 1, Picture(), [](const BYTE*, int, int, int) { return false; }));
}

TEST_F(TiledRender, RefusesWhatCannotBeRendered) {
  LLayer* layers[] = {&m_layer};
  const auto keep = [](const BYTE*, int, int, int) { return true; };
  EXPECT_FALSE(quorl::RenderTiled(layers, 1, Picture(), keep)) << "no contexts";
  Contexts gl(37, 23);
  ASSERT_TRUE(gl.ok());
  quorl::TiledPicture empty = Picture();
  empty.width = 0;
  EXPECT_FALSE(quorl::RenderTiled(layers, 1, empty, keep));
  quorl::TiledPicture flat = Picture();
  flat.scale = 0;
  EXPECT_FALSE(quorl::RenderTiled(layers, 1, flat, keep));
  EXPECT_FALSE(quorl::RenderTiled(layers, 1, Picture(), nullptr));
  quorl::TiledPicture wide = Picture();
  wide.width = std::numeric_limits<int>::max();  // more bytes a row than an int counts
  EXPECT_FALSE(quorl::RenderTiled(layers, 1, wide, keep));
}

}  // namespace
