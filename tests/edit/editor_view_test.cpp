// The editor's view: zooming keeps the point under the cursor, fitting
// centres the drawing, and the device context mapping puts drawing points
// where the view says they are.
#include "editor_view.h"

#include <gtest/gtest.h>
#include <support/gdi_canvas.h>

#include <cmath>

namespace {

using quorl::edit::EditorView;

EditorView Fitted() {
  EditorView view;
  view.Fit(LRect(40, 60, 440, 360), 800, 600);
  return view;
}

TEST(EditorView, FitCentresTheBoxWithAMargin) {
  const EditorView view = Fitted();
  // 400 x 300 units into 800 x 600 pixels less 6 % on each side: 1.76.
  EXPECT_DOUBLE_EQ(view.scale(), 1.76);
  const LPoint centre = view.ToWindow(LPoint(240, 210));
  EXPECT_NEAR(centre.x, 400, 0.5);
  EXPECT_NEAR(centre.y, 300, 0.5);
  EXPECT_EQ(view.originX(), static_cast<int>(view.originX())) << "the origin is a whole pixel";
}

TEST(EditorView, ZoomKeepsTheDrawingPointUnderTheCursor) {
  struct Case {
    double x, y, factor;
  };
  for (const Case& c :
       {Case{100, 100, 1.25}, Case{640, 20, 0.8}, Case{333, 517, 1.25 * 1.25 * 1.25}}) {
    EditorView view = Fitted();
    const LPoint before = view.ToDrawing(c.x, c.y);
    view.ZoomAbout(c.x, c.y, c.factor);
    const LPoint after = view.ToWindow(before);
    // The origin is kept to whole pixels: the point stays within one.
    EXPECT_NEAR(after.x, c.x, 1.0) << c.x << "," << c.y << " x" << c.factor;
    EXPECT_NEAR(after.y, c.y, 1.0) << c.x << "," << c.y << " x" << c.factor;
  }
}

TEST(EditorView, ZoomStaysWithinItsLimitsAndIgnoresNonsense) {
  EditorView view = Fitted();
  const double scale = view.scale();
  view.ZoomAbout(10, 10, 0);
  view.ZoomAbout(10, 10, -2);
  view.ZoomAbout(10, 10, std::nan(""));
  EXPECT_EQ(view.scale(), scale);
  view.ZoomAbout(10, 10, 1e9);
  EXPECT_EQ(view.scale(), EditorView::kMaxScale);
  view.ZoomAbout(10, 10, 1e-12);
  EXPECT_EQ(view.scale(), EditorView::kMinScale);
}

TEST(EditorView, PanMovesEveryPointByThePixels) {
  EditorView view = Fitted();
  const LPoint p(100, 100), before = view.ToWindow(p);
  view.PanBy(-30, 12);
  const LPoint after = view.ToWindow(p);
  EXPECT_DOUBLE_EQ(after.x, before.x - 30);
  EXPECT_DOUBLE_EQ(after.y, before.y + 12);
}

// The overlay goes through the DC's mapping: whole drawing points must land
// on the pixels the view computes, at every zoom and pan.
TEST(EditorView, MappingAgreesWithTheView) {
  Canvas canvas(16, 16);
  EditorView view = Fitted();
  for (int step = 0; step < 6; ++step) {
    view.ApplyTo(canvas.dc());
    for (POINT p : {POINT{0, 0}, POINT{40, 60}, POINT{437, 359}, POINT{-25, 1000}}) {
      POINT device = p;
      ASSERT_TRUE(LPtoDP(canvas.dc(), &device, 1));
      const LPoint expected = view.ToWindow(LPoint(p.x, p.y));
      EXPECT_NEAR(device.x, expected.x, 0.5) << "step " << step << " point " << p.x << "," << p.y;
      EXPECT_NEAR(device.y, expected.y, 0.5) << "step " << step << " point " << p.x << "," << p.y;
    }
    view.ZoomAbout(123, 77, 1.37);
    view.PanBy(17, -9);
  }
}

}  // namespace
