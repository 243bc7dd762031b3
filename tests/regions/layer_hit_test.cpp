// LLayer::IsOnRgn over regions: last added first, first hit wins, the type
// mask, and the grid that long layers search, against a plain scan of
// uncached PtInRgn through seeded edits.
#include "region_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A square of side s at (x, y), or, when bezier, a rounded blob in the
// same box.
LRgn* shape(Drawing& d, double x, double y, double s, bool bezier, DWORD type = 1) {
  LPoint* a = d.Node(x, y);
  LPoint* b = d.Node(x + s, y);
  LPoint* c = d.Node(x + s, y + s);
  LPoint* e = d.Node(x, y + s);
  LCurve* first;
  if (bezier) {
    const double h = s / 3;
    first = d.Bezier(a, b, LSize(h, -h, 0), LSize(-h, -h, 0));
    d.Bezier(b, c, LSize(h, h, 0), LSize(h, -h, 0));
    d.Bezier(c, e, LSize(-h, h, 0), LSize(h, h, 0));
    d.Bezier(e, a, LSize(-h, -h, 0), LSize(-h, h, 0));
  } else {
    first = d.Curve(a, b);
    d.Curve(b, c);
    d.Curve(c, e);
    d.Curve(e, a);
  }
  auto* r = new LRgn(&d.layer, type);
  r->AddBorderLine(first);
  r->m_dwType = type;
  return r;
}

TEST(LLayerIsOnRgn, LastAddedWinsAndTheMaskFilters) {
  Drawing d;
  LRgn* below = shape(d, 0, 0, 30, false);
  LRgn* above = shape(d, 10, 10, 30, false);
  LRgn* surface = shape(d, 5, 5, 10, false, 2);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(20, 20), 1), above);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(5, 25), 1), below);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(35, 35), 1), above);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(50, 50), 1), nullptr);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(20, 20), 0), nullptr) << "a mask of 0 finds nothing";
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(7, 7), 2), nullptr) << "a surface region has no outline without surface";
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(7, 7), 3), below);
  d.layer.m_bActive = 0;
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(20, 20), 1), nullptr);
  (void)surface;
}

// Enough regions for the grid, edited the ways the host edits them; after
// every edit the layer answers as the plain scan does.
TEST(LLayerIsOnRgn, GridAnswersAsThePlainScanThroughEdits) {
  std::mt19937 rng(7141);
  std::uniform_real_distribution<double> where(0, 400), size(4, 40), nudge(-15, 15);
  Drawing d;
  for (int i = 0; i < 300; ++i) shape(d, where(rng), where(rng), size(rng), i % 2 == 1);
  // A few wide regions that cover many cells.
  shape(d, 50, 50, 300, false);
  shape(d, 0, 200, 420, true);

  const auto compare = [&](const char* step, int round) {
    for (int i = 0; i < 60; ++i) {
      const LPoint pt(where(rng) * 1.1 - 20, where(rng) * 1.1 - 20);
      ASSERT_EQ(d.layer.IsOnRgn(pt, 1), PlainIsOnRgn(d.layer, pt, 1))
          << step << " in round " << round << " at (" << pt.x << ", " << pt.y << ")";
    }
  };
  compare("before any edit", 0);
  for (int round = 1; round <= 12; ++round) {
    LLayer& layer = d.layer;
    // Move a node and mark its regions, as an editing drag does.
    LPoint* p = layer.m_aPoints[static_cast<int>(rng() % layer.m_aPoints.GetSize())];
    p->OffsetBy(LSize(nudge(rng) * 5, nudge(rng) * 5, 0));
    p->SetDirty(1);
    compare("node moved", round);
    // Reshape a curve and mark it.
    LCurve* c = layer.m_aCurves[static_cast<int>(rng() % layer.m_aCurves.GetSize())];
    c->m_nStyle = 2;
    c->m_szStartOffset = LSize(nudge(rng) * 4, nudge(rng) * 4, 0);
    c->SetDirty(1);
    compare("curve reshaped", round);
    // A new region on top.
    shape(d, where(rng), where(rng), size(rng), round % 2 == 0);
    compare("region added", round);
    // A region released.
    layer.Release(layer.m_aRgns[static_cast<int>(rng() % layer.m_aRgns.GetSize())]);
    compare("region released", round);
    // A region brought to the top of the list.
    layer.Add(layer.m_aRgns[static_cast<int>(rng() % layer.m_aRgns.GetSize())]);
    compare("region moved to the end", round);
    // A region's type word changed by the host.
    layer.m_aRgns[static_cast<int>(rng() % layer.m_aRgns.GetSize())]->m_dwType = 8;
    compare("type changed", round);
  }
}

}  // namespace
