// The edit session without a window: what a press picks, how far a drag
// moves a point or a handle, the overlay erasing itself, undo and redo
// through the record list, saving and deleting.
#include "cli_support.h"
#include "editor_session.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/persist/load_fault.h>

#include <gtest/gtest.h>
#include <support/gdi_canvas.h>
#include <support/graph_support.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using quorl::Design;
using quorl::edit::EditSession;
using quorl::edit::Target;
using quorl::test::Curve;
using quorl::test::Node;

// The window in pixels. The tests take the scale from the view instead of assuming one, so their
// expected distances follow whatever Fit chooses.
constexpr int kWidth = 400, kHeight = 200;

// A square region of side 100 at the origin, and beside it an open chain of
// two Bezier curves A-B-C joined smoothly at B.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_dir.path().empty());
    auto design = std::make_unique<Design>();
    auto layer = std::make_unique<LLayer>();
    LLayer& l = *layer;
    LPoint* corners[4] = {Node(l, 0, 0), Node(l, 100, 0), Node(l, 100, 100), Node(l, 0, 100)};
    LCurve* first = nullptr;
    // The modulo closes the ring: side 3 runs from corner 3 back to corner 0. The first side is
    // kept because it is the one handed to the region as its border.
    for (int i = 0; i < 4; ++i) {
      LCurve* side = Curve(l, corners[i], corners[(i + 1) % 4], 0);
      if (!first) first = side;
    }
    m_corner = corners[2];
    m_square = new LRgn(&l, 1);
    m_square->AddBorderLine(first);
    ASSERT_EQ(m_square->Build(), 1);
    m_b = Node(l, 300, 50);
    // The handles at B, (-30, -20) on the left curve and (30, 20) on the right, are exactly
    // opposite, so the joint starts out smooth. The two calls below link the curves in both
    // directions.
    m_left = Curve(l, Node(l, 200, 50), m_b, 2, LSize(30, -20), LSize(-30, -20));
    m_right = Curve(l, m_b, Node(l, 400, 50), 2, LSize(30, 20), LSize(-30, 20));
    m_left->SetEndLine(m_right);
    m_right->SetStartLine(m_left);
    // Taken before the layer is moved. Moving a unique_ptr leaves the object where it is, so this
    // pointer and those to the points and curves stay valid once the session owns the design.
    m_layer = layer.get();
    design->Layers().push_back(std::move(layer));
    m_session = std::make_unique<EditSession>(std::move(design), Path());
    m_session->view().Fit(LRect(0, 0, 400, 100), kWidth, kHeight);
  }
  void TearDown() override { m_session.reset(); }

  std::string Path() const { return (m_dir.path() / "edited.quorl").string(); }
  LPoint At(const LPoint& drawing) const { return m_session->view().ToWindow(drawing); }
  double Scale() const { return m_session->view().scale(); }

  // Presses at the drawing point, moves by (dx, dy) pixels in three steps
  // and lets go; what Release says.
  bool Drag(const LPoint& from, double dx, double dy) {
    // The press point is computed once, before anything moves, because the dragged point may be
    // the very one passed in as from.
    const LPoint p = At(from);
    m_session->Press(p.x, p.y, m_canvas.dc());
    // Each position is measured from the press, not from the previous step: a dx of 24 gives 8, 16
    // and 24 pixels. The last move already stands where the button is released.
    for (int step = 1; step <= 3; ++step)
      m_session->MoveTo(p.x + dx * step / 3, p.y + dy * step / 3, m_canvas.dc());
    return m_session->Release(p.x + dx, p.y + dy, m_canvas.dc());
  }
  // Press and release on the same pixel with no move between them, which selects without editing.
  void Click(const LPoint& at) {
    const LPoint p = At(at);
    m_session->Press(p.x, p.y, m_canvas.dc());
    m_session->Release(p.x, p.y, m_canvas.dc());
  }

  // Declared first and so destroyed last: the folder outlasts the session that saves into it.
  quorl::cli::ScratchFolder m_dir{"quorl-edit-test"};
  Canvas m_canvas{kWidth, kHeight};
  // Owns the design. The raw pointers below only borrow from it, and deleting a selection can end
  // the life of what they point to.
  std::unique_ptr<EditSession> m_session;
  LLayer* m_layer = nullptr;
  LRgn* m_square = nullptr;
  LPoint* m_corner = nullptr;
  LPoint* m_b = nullptr;
  LCurve* m_left = nullptr;
  LCurve* m_right = nullptr;
};

TEST_F(SessionTest, PressPicksPointThenCurveThenRegion) {
  struct Case {
    const char* name;
    LPoint at;
    Target expected;
  };
  // The places overlap on purpose: the corner also lies on two sides and on the region's edge, and
  // the side also bounds the region, so the expected targets fix the order of preference. The
  // paper point is 50 units from both the square and the chain.
  const Case cases[] = {
      {"a corner, on two sides and the region's edge", LPoint(100, 100), Target::kPoint},
      {"the middle of a side", LPoint(50, 0), Target::kCurve},
      {"inside the square", LPoint(50, 50), Target::kRegion},
      {"the paper", LPoint(150, 90), Target::kNothing},
  };
  for (const Case& c : cases) {
    const LPoint p = At(c.at);
    EXPECT_EQ(m_session->HitAt(p.x, p.y).target, c.expected) << c.name;
  }
}

TEST_F(SessionTest, HandlesOfTheSelectedBezierComeFirst) {
  const LPoint tip = At(m_right->GetStartDirect());
  EXPECT_NE(m_session->HitAt(tip.x, tip.y).target, Target::kHandle) << "no curve selected yet";
  // The middle of the curve is well away from its end points, which would be picked before the
  // curve.
  Click(m_right->GetPt(0.5));
  ASSERT_EQ(m_session->selection().target, Target::kCurve);
  ASSERT_EQ(m_session->selection().curve, m_right);
  const quorl::edit::Hit hit = m_session->HitAt(tip.x, tip.y);
  EXPECT_EQ(hit.target, Target::kHandle);
  // The curve has a handle at each end; the point tells that this is the one at its start.
  EXPECT_EQ(hit.point, m_b);
}

TEST_F(SessionTest, DraggingAPointMovesItByThePixelsOverTheScaleAndRebuildsItsRegion) {
  // Outside the square but inside the moved shape. At a scale of 1 the corner goes to (124, 116),
  // and the side from (100, 0) then passes x = 121.7 at y = 105, to the right of this point.
  const LPoint onlyInMoved(110, 105);
  ASSERT_EQ(m_square->PtInRgn(onlyInMoved), 0);
  EXPECT_TRUE(Drag(*m_corner, 24, 16));
  EXPECT_DOUBLE_EQ(m_corner->x, 100 + 24 / Scale());
  EXPECT_DOUBLE_EQ(m_corner->y, 100 + 16 / Scale());
  EXPECT_EQ(m_square->PtInRgn(onlyInMoved), 1) << "the region was rebuilt";
  EXPECT_TRUE(m_session->Modified());
}

TEST_F(SessionTest, AClickOrATremorIsNoEdit) {
  Click(*m_corner);
  EXPECT_FALSE(Drag(*m_corner, 1, 1)) << "below the drag distance";
  // Compared exactly, since the point must not have moved at all; being nearly back in place is
  // not enough.
  EXPECT_EQ(m_corner->x, 100);
  EXPECT_FALSE(m_session->Modified());
  EXPECT_FALSE(m_session->Undo()) << "no record was made";
}

// The overlay is drawn with inverting operations only: whatever a press, a
// drag and a release draw, they erase, on any picture.
TEST_F(SessionTest, TheOverlayLeavesNoTrace) {
  // On noise, erasing with a fixed colour would leave a trace, whereas on plain paper it could go
  // unnoticed. Inverting the same pixels twice restores any picture.
  m_canvas.FillNoise(25);
  const auto picture = m_canvas.Pixels();
  ASSERT_TRUE(Drag(*m_corner, 30, -20));
  EXPECT_EQ(m_canvas.Pixels(), picture) << "after a point drag";
  Click(m_right->GetPt(0.5));
  EXPECT_NE(m_canvas.Pixels(), picture) << "the selected curve's handles show";
  ASSERT_TRUE(Drag(m_right->GetStartDirect(), -12, 9));
  EXPECT_EQ(m_canvas.Pixels(), picture) << "after a handle drag";
  // The handle drag leaves the curve selected but its marks off the canvas. They are drawn again
  // here so that the click has something to take away: with inverting drawing, an erase without a
  // matching draw would put marks on.
  m_session->DrawOverlay(m_canvas.dc());
  Click(LPoint(150, 90));
  EXPECT_EQ(m_canvas.Pixels(), picture) << "a click on the paper takes the marks away";
}

TEST_F(SessionTest, DraggingAHandleTurnsTheSmoothNeighbour) {
  Click(m_right->GetPt(0.5));
  const LSize before = m_right->m_szStartOffset;
  ASSERT_TRUE(Drag(m_right->GetStartDirect(), 15, 30));
  const LSize after = m_right->m_szStartOffset;
  EXPECT_NEAR(after.cx, before.cx + 15 / Scale(), 1e-9);
  EXPECT_NEAR(after.cy, before.cy + 30 / Scale(), 1e-9);
  // The neighbour's handle at B points the other way along the same line.
  const LSize n = m_left->m_szEndOffset;
  // The cross product of parallel vectors is zero. Scaling the tolerance by both lengths makes it
  // a bound on the sine of the angle, whatever the handles' size.
  EXPECT_NEAR(n.cx * after.cy - n.cy * after.cx, 0, 1e-6 * n.Length() * after.Length());
  // A negative dot product tells opposite from equal direction; the starting handles give -30 * 30
  // - 20 * 20 = -1300.
  EXPECT_LT(n.cx * after.cx + n.cy * after.cy, 0);
  EXPECT_EQ(m_session->selection().target, Target::kCurve) << "the curve stays selected";
}

TEST_F(SessionTest, UndoAndRedoStepThroughTheRecords) {
  const LSize handle = m_right->m_szStartOffset, neighbour = m_left->m_szEndOffset;
  ASSERT_TRUE(Drag(*m_corner, 24, 16));
  const LPoint moved(m_corner->x, m_corner->y);
  Click(m_right->GetPt(0.5));
  ASSERT_TRUE(Drag(m_right->GetStartDirect(), 15, 30));
  const LSize edited = m_right->m_szStartOffset;

  // Dragging the handle changed two curves, yet one undo has to restore both while the earlier
  // move of the corner stays.
  ASSERT_TRUE(m_session->Undo());
  EXPECT_TRUE(m_right->m_szStartOffset == handle);
  EXPECT_TRUE(m_left->m_szEndOffset == neighbour);
  EXPECT_DOUBLE_EQ(m_corner->x, moved.x) << "one step only";
  ASSERT_TRUE(m_session->Undo());
  EXPECT_EQ(m_corner->x, 100);
  EXPECT_EQ(m_corner->y, 100);
  // Two drags made two records; the click between them made none.
  EXPECT_FALSE(m_session->Undo());

  ASSERT_TRUE(m_session->Redo());
  EXPECT_DOUBLE_EQ(m_corner->x, moved.x);
  ASSERT_TRUE(m_session->Redo());
  EXPECT_TRUE(m_right->m_szStartOffset == edited);
  EXPECT_FALSE(m_session->Redo());

  // Takes back the handle drag only, so that one step waits to be redone when the new drag comes.
  ASSERT_TRUE(m_session->Undo());
  ASSERT_TRUE(Drag(*m_corner, -10, 0));
  EXPECT_FALSE(m_session->Redo()) << "a new edit drops the undone step";
}

TEST_F(SessionTest, SaveWritesTheEditedDesign) {
  ASSERT_TRUE(Drag(*m_corner, 24, 16));
  std::string error;
  ASSERT_TRUE(m_session->Save(error)) << error;
  EXPECT_FALSE(m_session->Modified());
  Design saved;
  ASSERT_TRUE(saved.Load(Path().c_str())) << quorl::LastLoadFault()->Describe();
  ASSERT_EQ(saved.Layers().size(), 1u);
  // The corner was the third point added to the layer, and loading has to keep that order for
  // index 2 to find it.
  const LPoint* corner = saved.Layers()[0]->m_aPoints[2];
  EXPECT_DOUBLE_EQ(corner->x, 100 + 24 / Scale());
  EXPECT_DOUBLE_EQ(corner->y, 100 + 16 / Scale());
}

TEST_F(SessionTest, AFailedSaveKeepsTheChangesMarked) {
  ASSERT_TRUE(Drag(*m_corner, 24, 16));
  fs::create_directory(Path());  // what is there cannot be replaced by a file
  std::string error;
  EXPECT_FALSE(m_session->Save(error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(m_session->Modified());
  EXPECT_TRUE(fs::is_directory(Path()));
}

TEST_F(SessionTest, DeleteReleasesTheSelectionAndTheHistory) {
  // Gives the history a record, without which the failing undo at the end would prove nothing.
  ASSERT_TRUE(Drag(*m_corner, 24, 16));
  const int points = m_layer->m_aPoints.GetSize();
  Click(*m_b);
  ASSERT_EQ(m_session->selection().target, Target::kPoint);
  ASSERT_TRUE(m_session->DeleteSelection(m_canvas.dc()));
  EXPECT_LT(m_layer->m_aPoints.GetSize(), points);
  // The point may be gone by now, so its pointer serves only as a value to search for and is not
  // followed.
  EXPECT_EQ(m_layer->FindPtr(m_b), -1);
  EXPECT_EQ(m_session->selection().target, Target::kNothing);
  EXPECT_FALSE(m_session->Undo()) << "the records described the layer before the delete";
  EXPECT_FALSE(m_session->DeleteSelection(m_canvas.dc())) << "nothing selected";
}

TEST_F(SessionTest, StatusNamesWhatIsUnderTheCursorAndWhere) {
  // The corner is at index 2, and the status counts from 1. Its two curves are the sides that meet
  // there, and at one millimetre a unit its place reads 100.00 mm.
  const LPoint p = At(*m_corner);
  const std::string status = m_session->StatusAt(p.x, p.y);
  EXPECT_NE(status.find("point 3 of layer 1 (2 curves)"), std::string::npos) << status;
  EXPECT_NE(status.find("x 100.00 mm  y 100.00 mm"), std::string::npos) << status;
  const LPoint paper = At(LPoint(150, 90));
  EXPECT_EQ(m_session->StatusAt(paper.x, paper.y).rfind("nothing", 0), 0u);
}

}  // namespace
