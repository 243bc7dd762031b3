// Texture pieces: the rectangle snapped to whole teeth, the zig-zag border
// as one closed chain of straight curves in the layer, and the refusals
// that keep a bad step from building a border without end.
#include <quorl/fill/LTexturePiece.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using XY = std::pair<double, double>;

// Coordinates of teeth are halves of the step: exact in binary for the
// steps used here, so sets of points compare exactly.
XY at(const LPoint* p) { return {p->x, p->y}; }

// The apexes of the teeth: the border points half a step outside the
// rectangle.
std::set<XY> apexes(LTexturePiece& piece, const LRect& r) {
  std::set<XY> out;
  for (int i = 0; i < piece.m_aBorder.GetSize(); ++i)
    for (const LPoint* p : {piece.m_aBorder[i]->m_pStart, piece.m_aBorder[i]->m_pEnd})
      if (p->x < r.left || p->x > r.right || p->y < r.top || p->y > r.bottom) out.insert(at(p));
  return out;
}

// The expected apexes of a rectangle cut in steps of s, worked out side by
// side: above the top side, right of the right side, below the bottom side,
// left of the left side, each above the middle of its steps.
std::set<XY> expected_apexes(const LRect& r, double s) {
  std::set<XY> out;
  for (double x = r.left + s / 2; x < r.right; x += s) {
    out.insert({x, r.top - s / 2});
    out.insert({x, r.bottom + s / 2});
  }
  for (double y = r.top + s / 2; y < r.bottom; y += s) {
    out.insert({r.right + s / 2, y});
    out.insert({r.left - s / 2, y});
  }
  return out;
}

// Every border point starts exactly one border curve and ends exactly one:
// the border is one closed loop.
void expect_closed_chain(LTexturePiece& piece) {
  std::map<const LPoint*, int> starts, ends;
  for (int i = 0; i < piece.m_aBorder.GetSize(); ++i) {
    const LCurve* c = piece.m_aBorder[i];
    EXPECT_EQ(c->m_nStyle, 0) << "curve " << i;
    ++starts[c->m_pStart];
    ++ends[c->m_pEnd];
  }
  EXPECT_EQ(starts.size(), ends.size());
  for (const auto& [p, n] : starts) {
    EXPECT_EQ(n, 1) << "(" << p->x << ", " << p->y << ")";
    EXPECT_EQ(ends[p], 1) << "(" << p->x << ", " << p->y << ")";
  }
}

class TexturePiece : public ::testing::Test {
 protected:
  LTexturePiece* NewPiece(double step) {
    auto* piece = new LTexturePiece(&layer);
    piece->m_dStep = step;
    return piece;
  }
  LLayer layer;
  RecordingMessages messages;
};

TEST_F(TexturePiece, NewPieceIsAnOpenRegionOfTypeSixteen) {
  LTexturePiece* piece = NewPiece(2);
  EXPECT_EQ(piece->m_dwType, 16u);
  EXPECT_EQ(piece->GetClassType(), 0x78u);
  EXPECT_EQ(piece->m_aBorder.GetSize(), 0);
  EXPECT_EQ(layer.FindPtr(piece), 0);
}

// The worked example: (0, 0) to (10.5, 7.9) in steps of 2 snaps to
// (0, 0, 10, 6); the sides get 5, 3, 5 and 3 teeth, two curves each, and
// one curve closes the chain.
TEST_F(TexturePiece, BuildsTheTeethOfTheSnappedRectangle) {
  LTexturePiece* piece = NewPiece(2);
  piece->m_rcInt = LRect(0, 0, 10.5, 7.9);
  piece->CreateTexturePiece(nullptr, &layer);

  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(piece->m_aBorder.GetSize(), 33);
  EXPECT_EQ(piece->m_dwType, 1u);
  EXPECT_EQ(piece->GetClassType(), 0x78u);
  EXPECT_EQ(layer.m_aCurves.GetSize(), 33);
  // The first corner, then an apex and a base point per tooth.
  EXPECT_EQ(layer.m_aPoints.GetSize(), 33);
  const LRect snapped(0, 0, 10, 6);
  EXPECT_EQ(apexes(*piece, snapped), expected_apexes(snapped, 2));
  EXPECT_EQ(expected_apexes(snapped, 2).size(), 16u);
  expect_closed_chain(*piece);
}

TEST_F(TexturePiece, FirstToothRisesHalfAStepAboveTheFirstCorner) {
  LTexturePiece* piece = NewPiece(2);
  piece->CreateTexturePiece(LPoint(0.0, 0.0), LPoint(10.5, 7.9), nullptr, &layer);
  const LCurve* first = layer.m_aCurves[0];
  EXPECT_EQ(at(first->m_pStart), XY(0, 0));
  EXPECT_EQ(at(first->m_pEnd), XY(1, -1));
  const LCurve* second = layer.m_aCurves[1];
  EXPECT_EQ(second->m_pStart, first->m_pEnd);
  EXPECT_EQ(at(second->m_pEnd), XY(2, 0));
}

// The closing curve joins two distinct points at the first corner.
TEST_F(TexturePiece, ClosingCurveJoinsTwoPointsAtTheFirstCorner) {
  LTexturePiece* piece = NewPiece(2);
  piece->CreateTexturePiece(LPoint(0.0, 0.0), LPoint(4.0, 4.0), nullptr, &layer);
  const LCurve* closing = layer.m_aCurves[layer.m_aCurves.GetSize() - 1];
  EXPECT_NE(closing->m_pStart, closing->m_pEnd);
  EXPECT_EQ(at(closing->m_pStart), XY(0, 0));
  EXPECT_EQ(at(closing->m_pEnd), XY(0, 0));
  EXPECT_EQ(closing->m_pEnd, layer.m_aCurves[0]->m_pStart);
}

struct SnapCase {
  const char* name;
  LPoint p1, p2;
  double step;
  LRect snapped;
};

// The corner with the smaller x stays; the other is pulled toward it to
// whole steps in x and y. A piece less than a step high or wide snaps to a
// rectangle without extent that way: its two long sides still get their
// teeth, and the chain closes through them.
TEST_F(TexturePiece, RectangleSnapsTowardTheLeftCorner) {
  const SnapCase cases[] = {
      {"left corner first, above", LPoint(0.0, 0.0), LPoint(10.5, 7.9), 2, LRect(0, 0, 10, 6)},
      {"left corner second, below", LPoint(10.0, 0.0), LPoint(0.0, 7.0), 2, LRect(0, 1, 10, 7)},
      {"negative coordinates", LPoint(-3.0, -1.0), LPoint(2.5, -6.5), 0.5,
       LRect(-3, -6.5, 2.5, -1)},
      {"whole steps already", LPoint(2.0, 2.0), LPoint(8.0, 6.0), 2, LRect(2, 2, 8, 6)},
      {"lower than a step", LPoint(0.0, 0.0), LPoint(10.5, 1.9), 2, LRect(0, 0, 10, 0)},
      {"narrower than a step", LPoint(0.0, 0.0), LPoint(1.5, 7.9), 2, LRect(0, 0, 0, 6)},
      {"narrower, left corner below", LPoint(1.5, 0.0), LPoint(0.0, 7.0), 2, LRect(0, 1, 0, 7)},
  };
  for (const SnapCase& c : cases) {
    LLayer own;
    RecordingMessages shown;
    auto* piece = new LTexturePiece(&own);
    piece->m_dStep = c.step;
    piece->m_rcInt = LRect(c.p1, c.p2);
    piece->CreateTexturePiece(nullptr, &own);  // and builds the region
    const int teeth = static_cast<int>(std::lround((c.snapped.right - c.snapped.left) / c.step) +
                                       std::lround((c.snapped.bottom - c.snapped.top) / c.step));
    EXPECT_EQ(piece->m_aBorder.GetSize(), 4 * teeth + 1) << c.name;
    EXPECT_EQ(apexes(*piece, c.snapped), expected_apexes(c.snapped, c.step)) << c.name;
    EXPECT_EQ(piece->m_dwType, 1u) << c.name;
    EXPECT_TRUE(shown.texts.empty()) << c.name;
    expect_closed_chain(*piece);
  }
}

struct RefusalCase {
  const char* name;
  LPoint p1, p2;
  double step;
};

// Nothing is built, and building the region tells the user so, when there
// is no rectangle, no tooth fits, or the step is not a usable length.
TEST_F(TexturePiece, RefusesRectanglesAndStepsThatMakeNoUsableBorder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const RefusalCase cases[] = {
      {"no width", LPoint(3.0, 0.0), LPoint(3.0, 5.0), 1},
      {"no height", LPoint(0.0, 2.0), LPoint(5.0, 2.0), 1},
      {"less than a step either way", LPoint(0.0, 0.0), LPoint(1.5, 1.9), 2},
      {"step 0", LPoint(0.0, 0.0), LPoint(10.5, 7.9), 0},
      {"negative step", LPoint(0.0, 0.0), LPoint(10.5, 7.9), -2},
      {"step not a number", LPoint(0.0, 0.0), LPoint(10.5, 7.9), nan},
      {"infinite step", LPoint(0.0, 0.0), LPoint(10.5, 7.9), inf},
      {"corner not a number", LPoint(0.0, 0.0), LPoint(nan, 7.9), 2},
      {"infinite corner", LPoint(0.0, 0.0), LPoint(inf, 7.9), 2},
      // 2 * (10^5 + 7.9 * 10^4) teeth
      {"step too small for the rectangle", LPoint(0.0, 0.0), LPoint(10.5, 7.9), 1e-4},
      {"rectangle too large for the step", LPoint(0.0, 0.0), LPoint(1e12, 1e12), 1},
  };
  for (const RefusalCase& c : cases) {
    LLayer own;
    RecordingMessages shown;
    auto* piece = new LTexturePiece(&own);
    piece->m_dStep = c.step;
    piece->m_rcInt = LRect(c.p1, c.p2);
    piece->CreateTexturePiece(nullptr, &own);
    EXPECT_EQ(piece->m_aBorder.GetSize(), 0) << c.name;
    EXPECT_EQ(own.m_aCurves.GetSize(), 0) << c.name;
    EXPECT_EQ(own.m_aPoints.GetSize(), 0) << c.name;
    EXPECT_EQ(piece->m_dwType, 16u) << c.name;
    ASSERT_EQ(shown.texts.size(), 1u) << c.name;
    EXPECT_EQ(shown.texts[0], "  Build Program is not OK!") << c.name;
  }
}

// The bound on the number of teeth is inclusive.
TEST_F(TexturePiece, BuildsUpToTheLargestNumberOfTeeth) {
  const double across = kTexturePieceMaxTeeth / 2 - 1;
  LTexturePiece* largest = NewPiece(1);
  largest->CreateTexturePiece(LPoint(0.0, 0.0), LPoint(across, 1.0), nullptr, &layer);
  EXPECT_EQ(largest->m_aBorder.GetSize(), 2 * static_cast<int>(kTexturePieceMaxTeeth) + 1);
  EXPECT_EQ(largest->m_dwType, 1u);

  LLayer own;
  auto* tooLarge = new LTexturePiece(&own);
  tooLarge->m_dStep = 1;
  tooLarge->CreateTexturePiece(LPoint(0.0, 0.0), LPoint(across + 1, 1.0), nullptr, &own);
  EXPECT_EQ(tooLarge->m_aBorder.GetSize(), 0);
}

TEST_F(TexturePiece, AssignmentCopiesTypeCentreRectangleAndStep) {
  LTexturePiece* built = NewPiece(2);
  built->m_rcInt = LRect(0, 0, 10.5, 7.9);
  built->CreateTexturePiece(nullptr, &layer);
  LTexturePiece* other = NewPiece(0.5);
  *other = *built;
  EXPECT_EQ(other->m_dwType, 1u);
  ASSERT_NE(built->m_ptCenter, CPoint(0, 0));
  EXPECT_EQ(other->m_ptCenter, built->m_ptCenter);
  EXPECT_EQ(other->m_rcInt.right, 10.5);
  EXPECT_EQ(other->m_rcInt.bottom, 7.9);
  EXPECT_EQ(other->m_dStep, 2);
  EXPECT_EQ(other->m_aBorder.GetSize(), 0);
}

TEST_F(TexturePiece, ReleasingThePieceLeavesItsPointsAndCurves) {
  LTexturePiece* piece = NewPiece(2);
  piece->CreateTexturePiece(LPoint(0.0, 0.0), LPoint(10.5, 7.9), nullptr, &layer);
  layer.Release(piece);
  EXPECT_EQ(layer.m_aRgns.GetSize(), 0);
  EXPECT_EQ(layer.m_aCurves.GetSize(), 33);
  EXPECT_EQ(layer.m_aPoints.GetSize(), 33);
}

}  // namespace
