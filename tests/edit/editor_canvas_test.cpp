// The editor's picture: the design drawn as outlines or shaded into the
// window's device context, and the status line.
#include "editor_canvas.h"

#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>

#include <gtest/gtest.h>
#include <support/graph_support.h>

#include <cstdint>

namespace {

using quorl::edit::EditorCanvas;
using quorl::edit::kStatusHeight;
using quorl::edit::ViewMode;

constexpr int kWidth = 200, kHeight = 100;

// A pixel takes four bytes, blue first, and rows lie pitch bytes apart. With a pitch of 800, pixel
// (1, 2) has its blue at byte 1604 and its red at 1606.
COLORREF PixelAt(const void* pixels, int pitch, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(pixels) + static_cast<size_t>(y) * pitch;
  return RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
}

// One seam across the middle of the picture, drawn by the shaded view too
// (its opacity is below 1).
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_canvas.Open(kWidth, kHeight, error)) << error;
    auto layer = std::make_unique<LLayer>();
    LCurve* seam = quorl::test::Curve(*layer, quorl::test::Node(*layer, 0, 0),
                                      quorl::test::Node(*layer, 100, 0));
    seam->m_crColor = RGB(0, 0, 0);
    seam->m_dAlpha = 0.5;
    seam->m_dWidth = 3;
    m_design.Layers().push_back(std::move(layer));
    // The rectangle has the window's 2 to 1 shape, with the seam at y = 0 across its middle and
    // paper above and below.
    m_view.Fit(LRect(0, -25, 100, 25), kWidth, kHeight);
  }

  // Takes a place in drawing units, so the checks hold at any scale. Without a picture it returns
  // CLR_INVALID, which is not white either, so the check beside the seam then fails.
  COLORREF Picture(const LPoint& drawing) const {
    const LPoint w = m_view.ToWindow(drawing);
    int pitch = 0;
    const void* pixels = m_canvas.PicturePixels(pitch);
    if (!pixels) return CLR_INVALID;
    return PixelAt(pixels, pitch, static_cast<int>(w.x), static_cast<int>(w.y));
  }

  EditorCanvas m_canvas;
  quorl::Design m_design;
  quorl::edit::EditorView m_view;
};

TEST_F(CanvasTest, BothViewsDrawTheSeamOnWhitePaper) {
  for (ViewMode mode : {ViewMode::kOutlines, ViewMode::kShaded}) {
    m_canvas.Render(m_design, m_view, mode);
    const char* name = mode == ViewMode::kShaded ? "shaded" : "outlines";
    EXPECT_NE(Picture(LPoint(50, 0)), RGB(255, 255, 255)) << name << ": on the seam";
    EXPECT_EQ(Picture(LPoint(50, 15)), RGB(255, 255, 255)) << name << ": beside it";
  }
}

TEST_F(CanvasTest, StatusLineShowsItsText) {
  // Counts the pixels whose green is below half. The -1 for missing pixels satisfies neither check
  // below, so an absent status line cannot pass for an empty one.
  auto inked = [&] {
    int pitch = 0, dark = 0;
    const void* pixels = m_canvas.StatusPixels(pitch);
    if (!pixels) return -1;
    for (int y = 0; y < kStatusHeight; ++y)
      for (int x = 0; x < kWidth; ++x) dark += GetGValue(PixelAt(pixels, pitch, x, y)) < 128;
    return dark;
  };
  m_canvas.SetStatus("point 1 of layer 1");
  EXPECT_GT(inked(), 20);
  // Setting an empty text after a real one shows that the old letters are cleared, not just drawn
  // over.
  m_canvas.SetStatus("");
  EXPECT_EQ(inked(), 0);
}

// A picture without pixels must be refused with a reason in error, which the caller can show.
TEST(EditorCanvas, RefusesAnEmptyPicture) {
  EditorCanvas canvas;
  std::string error;
  EXPECT_FALSE(canvas.Open(0, 0, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
