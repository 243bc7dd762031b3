// LLayer::IsOnRgn over regions: last added first, first hit wins, the type
// mask, and the grid that long layers search, against a plain scan of
// uncached PtInRgn through seeded edits.
#include "region_fixture.h"

#include <quorl/geometry/LRect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

TEST(LLayerIsOnRgn, LastAddedWinsAndTheMaskFilters) {
  Drawing d;
  LRgn* below = d.Shape(0, 0, 30, false);
  LRgn* above = d.Shape(10, 10, 30, false);
  LRgn* surface = d.Shape(5, 5, 10, false, 2);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(20, 20), 1), above);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(5, 25), 1), below);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(35, 35), 1), above);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(50, 50), 1), nullptr);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(20, 20), 0), nullptr) << "a mask of 0 finds nothing";
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(7, 7), 2), nullptr)
      << "a surface region has no outline without surface";
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(7, 7), 3), below);
  d.layer.m_bActive = 0;
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(20, 20), 1), nullptr);
  (void)surface;
}

// A layer in static storage made before any hit grid, as a host's global
// drawing is, lets go of its regions at exit after its grid was built.
TEST(LLayerIsOnRgnDeathTest, AStaticLayerEndsCleanlyAtExit) {
  // A fresh process, so that no grid of an earlier test exists yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static Drawing d;
        for (int i = 0; i < 100; ++i) d.Shape(10.0 * (i % 10), 10.0 * (i / 10), 8, false);
        if (d.layer.IsOnRgn(LPoint(4, 4), 1) == nullptr) std::exit(1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Enough regions for the grid, edited the ways the host edits them; after
// every edit the layer answers as the plain scan does.
TEST(LLayerIsOnRgn, GridAnswersAsThePlainScanThroughEdits) {
  std::mt19937 rng(7141);
  std::uniform_real_distribution<double> where(0, 400), size(4, 40), nudge(-15, 15);
  Drawing d;
  for (int i = 0; i < 300; ++i) d.Shape(where(rng), where(rng), size(rng), i % 2 == 1);
  // A few wide regions that cover many cells.
  d.Shape(50, 50, 300, false);
  d.Shape(0, 200, 420, true);

  // Random probes over the plane, and probes in the box of the region that
  // was just edited, where a stale grid would answer wrongly.
  const auto compare = [&](const char* step, int round, LRgn* edited) {
    std::vector<LPoint> probes;
    for (int i = 0; i < 40; ++i) probes.emplace_back(where(rng) * 1.1 - 20, where(rng) * 1.1 - 20);
    if (edited && edited->RefCount() > 0) {
      LRect box = edited->GetBoundBox();
      box.Normalize();
      std::uniform_real_distribution<double> across(box.left - 2, box.right + 2),
          down(box.top - 2, box.bottom + 2);
      for (int i = 0; i < 40; ++i) probes.emplace_back(across(rng), down(rng));
    }
    for (const LPoint& pt : probes) {
      ASSERT_EQ(d.layer.IsOnRgn(pt, 1), PlainIsOnRgn(d.layer, pt, 1))
          << step << " in round " << round << " at (" << pt.x << ", " << pt.y << ")";
    }
  };
  const auto region_of = [](LCurve* c) {
    return c->m_aRgns.GetSize() > 0 ? c->m_aRgns[0] : nullptr;
  };
  compare("before any edit", 0, nullptr);
  for (int round = 1; round <= 12; ++round) {
    LLayer& layer = d.layer;
    // Move a node and mark its regions, as an editing drag does.
    LPoint* p = layer.m_aPoints[static_cast<int>(rng() % layer.m_aPoints.GetSize())];
    p->OffsetBy(LSize(nudge(rng) * 5, nudge(rng) * 5, 0));
    p->SetDirty(1);
    compare("node moved", round, p->RefCount() > 0 ? region_of(p->m_aLines[0]) : nullptr);
    // Carry a whole region far across the plane and mark it: the grid must
    // find it where it is now, away from the cells it was entered in.
    LRgn* carried = layer.m_aRgns[static_cast<int>(rng() % layer.m_aRgns.GetSize())];
    if (LPoint* start = carried->GetBorderStartPoint()) {
      std::vector<LPoint*> nodes{start};
      for (int i = 0; i + 1 < carried->RefCount(); ++i)
        nodes.push_back(carried->m_aBorder[i]->GetOtherPoint(nodes.back()));
      const LSize far(where(rng) - 200, where(rng) - 200, 0);
      for (LPoint* n : nodes)
        if (n) n->OffsetBy(far);
      carried->SetDirty(1);
      compare("region carried away", round, carried);
      // Moving the nodes alone, with nothing marked, must be seen too.
      const LSize back(where(rng) - 200, where(rng) - 200, 0);
      for (LPoint* n : nodes)
        if (n) n->OffsetBy(back);
      compare("region carried away unmarked", round, carried);
    }
    // Reshape a curve and mark it.
    LCurve* c = layer.m_aCurves[static_cast<int>(rng() % layer.m_aCurves.GetSize())];
    c->m_nStyle = 2;
    c->m_szStartOffset = LSize(nudge(rng) * 4, nudge(rng) * 4, 0);
    c->SetDirty(1);
    compare("curve reshaped", round, region_of(c));
    // A new region on top.
    compare("region added", round, d.Shape(where(rng), where(rng), size(rng), round % 2 == 0));
    // A region released.
    layer.Release(layer.m_aRgns[static_cast<int>(rng() % layer.m_aRgns.GetSize())]);
    compare("region released", round, nullptr);
    // A region brought to the top of the list.
    LRgn* raised = layer.m_aRgns[static_cast<int>(rng() % layer.m_aRgns.GetSize())];
    layer.Add(raised);
    compare("region moved to the end", round, raised);
    // A region's type word changed by the host.
    LRgn* retyped = layer.m_aRgns[static_cast<int>(rng() % layer.m_aRgns.GetSize())];
    retyped->m_dwType = 8;
    compare("type changed", round, retyped);
  }
}

}  // namespace

// Each call that reshapes a curve tells the grid: a region hovered once,
// then reshaped by the call, is found exactly where its outline now lies
// (the hit test of a layer of more than a hundred regions against the
// plain test of the reshaped region alone; the others lie beside the
// probed area).
struct Target {
  Drawing::Quad q;
  LRgn* rgn;
  LCurve* bottom() const { return q.side[2]; }  // (40, 40) to (0, 40)
};

struct ReshapeCase {
  const char* call;
  void (*setup)(Target&);
  void (*edit)(Target&);
};

void bulging_bottom(Target& t) {
  LCurve* c = t.bottom();
  c->m_nStyle = 2;
  c->m_szStartOffset = LSize(-5, 15, 0);
  c->m_szEndOffset = LSize(5, 15, 0);
}
void flat_bottom(Target& t) {
  LCurve* c = t.bottom();
  c->m_nStyle = 2;
  c->m_szStartOffset = LSize(-13, 0, 0);
  c->m_szEndOffset = LSize(13, 0, 0);
}

const ReshapeCase kReshapes[] = {
    {"MoveAt", flat_bottom, [](Target& t) { t.bottom()->MoveAt(0.5, LPoint(20, 70)); }},
    {"SetStartOffset", flat_bottom,
     [](Target& t) { t.bottom()->SetStartOffset(LSize(-10, 60, 0)); }},
    {"SetEndOffset", flat_bottom, [](Target& t) { t.bottom()->SetEndOffset(LSize(10, 60, 0)); }},
    {"SetStyle to an arc", [](Target&) {}, [](Target& t) { t.bottom()->SetStyle(1); }},
    {"SetStyle to a line", bulging_bottom, [](Target& t) { t.bottom()->SetStyle(0); }},
    {"AutoSmooth", bulging_bottom, [](Target& t) { t.bottom()->AutoSmooth(nullptr, nullptr); }},
    {"Morph", bulging_bottom,
     [](Target& t) {
       // The start handle turns about the start node and grows, as the
       // guide from (40, 40) to (40, 50) turns and grows to (50, 80).
       LPoint a(100, 100), joint(40, 40), guide(40, 50), moved(50, 80);
       LCurve c1(nullptr, 0), c2(nullptr, 0);
       c1.m_pStart = &a;
       c1.m_pEnd = &joint;
       c2.m_pStart = &a;
       c2.m_pEnd = &guide;
       t.bottom()->Morph(&c1, &c2, &moved, nullptr);
     }},
    {"RestoreShape",
     [](Target& t) {
       bulging_bottom(t);
       t.bottom()->SaveShape();
       t.bottom()->SetStartOffset(LSize(-13, 0, 0));
       t.bottom()->SetEndOffset(LSize(13, 0, 0));
     },
     [](Target& t) { t.bottom()->RestoreShape(nullptr); }},
};

TEST(LLayerIsOnRgn, EveryReshapingCallIsSeenByTheGrid) {
  for (const ReshapeCase& c : kReshapes) {
    Drawing d;
    // Small squares beside the probed area make the grid's cells small, so
    // the reshaped outline reaches cells the region was not entered in.
    for (int i = 0; i < 100; ++i) d.Shape(60 + (i % 10) * 4, -40 + (i / 10) * 4, 2, false);
    Target t{d.QuadGraph({0, 0}, {40, 0}, {40, 40}, {0, 40}), nullptr};
    t.rgn = new LRgn(&d.layer, 1);
    t.rgn->AddBorderLine(t.q.side[0]);
    c.setup(t);
    ASSERT_EQ(d.layer.IsOnRgn(LPoint(20, 20), 1), t.rgn)
        << c.call << ": hovered once before the call";

    std::vector<LPoint> probes;
    for (double y = -40; y <= 140; y += 3)
      for (double x = -40; x <= 55; x += 3) probes.emplace_back(x, y);
    std::vector<int> before;
    for (const LPoint& pt : probes) before.push_back(PlainPtInRgn(*t.rgn, pt));
    c.edit(t);
    // The points the region has just gained are asked first: a query in the
    // cells the region was entered in would show the grid the change.
    std::vector<int> inside;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < probes.size(); ++i) {
      inside.push_back(PlainPtInRgn(*t.rgn, probes[i]));
      if (inside[i] && !before[i]) order.push_back(i);
    }
    // Farthest from the old square first: those lie in cells it was not in.
    const auto outside_by = [&](std::size_t i) {
      const LPoint& p = probes[i];
      return std::max({0.0, p.x - 40, -p.x, p.y - 40, -p.y});
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return outside_by(a) > outside_by(b); });
    const std::size_t gained = order.size();
    for (std::size_t i = 0; i < probes.size(); ++i)
      if (!inside[i] || before[i]) order.push_back(i);
    int changed = static_cast<int>(gained);
    for (std::size_t i : order) {
      changed += !inside[i] && before[i];
      LRgn* const expected = inside[i] ? t.rgn : nullptr;
      if (d.layer.IsOnRgn(probes[i], 1) != expected) {
        ADD_FAILURE() << c.call << ": IsOnRgn at (" << probes[i].x << ", " << probes[i].y
                      << ") is not " << (expected ? "the region" : "null");
        break;
      }
    }
    EXPECT_GT(changed, 0) << c.call << " did not reshape the region";
  }
}
