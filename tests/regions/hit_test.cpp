// Hit tests and measures of a region: PtInRgn by the device region rules,
// its cache against the plain test, GetBoundBox and GetCenter.
#include "region_fixture.h"

#include <quorl/geometry/LRect.h>

#include <gtest/gtest.h>

#include <random>

namespace {

struct HitCase {
  const char* name;
  LPoint pt;
  int expected;
};

// Pixels whose centre lies inside the outline belong to the region: for a
// square from 10 to 20 the columns and rows 10 .. 19.
TEST(LRgnPtInRgn, SquareFollowsThePixelCentreRule) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  const HitCase cases[] = {
      {"inside", {15, 15}, 1},
      {"top-left corner", {10, 10}, 1},
      {"just inside the far corner", {19.99, 19.99}, 1},
      {"right edge", {20, 15}, 0},
      {"bottom edge", {15, 20}, 0},
      {"left of the left edge", {9.99, 15}, 0},
      {"far away", {-500, 3000}, 0},
  };
  for (const HitCase& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(r->PtInRgn(k.pt), k.expected);
    EXPECT_EQ(PlainPtInRgn(*r, k.pt), k.expected);
  }
}

TEST(LRgnPtInRgn, CoordinatesAreTruncatedNotRounded) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{11, 0}, {30, 0}, {30, 20}, {11, 20}});
  EXPECT_EQ(r->PtInRgn(LPoint(10.9, 5)), 0) << "10.9 is tested as 10";
  EXPECT_EQ(r->PtInRgn(LPoint(11.0, 5)), 1);
  EXPECT_EQ(r->PtInRgn(LPoint(29.9, 19.9)), 1) << "29.9 is tested as 29";
  // Toward zero: -0.5 is tested as 0.
  LRgn* origin = d.PolygonRegion({{0, 0}, {5, 0}, {5, 5}, {0, 5}});
  EXPECT_EQ(origin->PtInRgn(LPoint(-0.5, -0.5)), 1);
  EXPECT_EQ(origin->PtInRgn(LPoint(-1.0, 2)), 0);
}

TEST(LRgnPtInRgn, ConcaveRegionLeavesItsNotchOut) {
  Drawing d;
  // An L: the notch (20..40, 0..20) is outside.
  LRgn* r = d.PolygonRegion({{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}});
  const HitCase cases[] = {
      {"upright", {10, 10}, 1}, {"foot", {30, 30}, 1},       {"corner", {10, 30}, 1},
      {"notch", {30, 10}, 0},   {"notch edge", {25, 19}, 0}, {"below the notch", {25, 20}, 1},
  };
  for (const HitCase& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(r->PtInRgn(k.pt), k.expected);
  }
}

TEST(LRgnPtInRgn, OpenAndSurfaceRegionsHaveNoOutline) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  ASSERT_EQ(r->PtInRgn(LPoint(5, 5)), 1);
  r->m_dwType = 2;
  EXPECT_EQ(r->PtInRgn(LPoint(5, 5)), 0) << "a surface region without surface";
  LRgn empty(nullptr, 1);
  EXPECT_EQ(empty.PtInRgn(LPoint(0, 0)), 0);
}

// A 40 x 40 square whose top side, from (0, 0) to (40, 0), is given the
// shape by `style`; reversed draws that side from (40, 0) to (0, 0), so the
// chain walks it against its own direction.
struct TopSide {
  int style;
  LSize fromLeft, fromRight;  // handles (Bezier) at the left and right end
  double height;              // arc height as seen from the left end
};

LRgn* square_with_top(Drawing& d, const TopSide& top, bool reversed) {
  const Drawing::Quad q = d.QuadGraph({0, 0}, {40, 0}, {40, 40}, {0, 40});
  LCurve* side = q.side[0];
  if (reversed) {
    side->SetStartPoint(q.node[1]);
    side->SetEndPoint(q.node[0]);
  }
  side->m_nStyle = top.style;
  side->m_szStartOffset = reversed ? top.fromRight : top.fromLeft;
  side->m_szEndOffset = reversed ? top.fromLeft : top.fromRight;
  // The height's sign follows the chord's direction.
  if (top.style == 1) side->m_szStartOffset = LSize(reversed ? -top.height : top.height, 0, 0);
  auto* r = new LRgn(&d.layer, 1);
  r->AddBorderLine(q.side[3]);
  return r;
}

// The region's pixels over the square's neighbourhood.
std::vector<int> hits_around(LRgn& r) {
  std::vector<int> out;
  for (int y = -35; y < 45; ++y)
    for (int x = -5; x < 45; ++x) out.push_back(r.PtInRgn(LPoint(x + 0.5, y + 0.5)));
  return out;
}

TEST(LRgnPtInRgn, BezierSideBulgesTheOutlineInEitherDirection) {
  // The top bows upwards; at t = 1/2 its y is 3/4 of the handles' mean.
  const TopSide top{2, LSize(10, -36, 0), LSize(-5, -20, 0), 0};
  Drawing d;
  LRgn* forward = square_with_top(d, top, false);
  LRgn* backward = square_with_top(d, top, true);
  ASSERT_EQ(forward->RefCount(), 4);
  ASSERT_EQ(backward->RefCount(), 4);
  EXPECT_EQ(forward->PtInRgn(LPoint(21, -19)), 1);  // the middle lies near (21.9, -21)
  EXPECT_EQ(forward->PtInRgn(LPoint(21, -23)), 0);
  EXPECT_EQ(forward->PtInRgn(LPoint(1, -15)), 0);
  EXPECT_EQ(hits_around(*backward), hits_around(*forward));
}

TEST(LRgnPtInRgn, ArcSideKeepsItsAreaInTheOutlineInEitherDirection) {
  // Height 20 over the chord (0, 0)-(40, 0) puts the arc's middle at
  // (20, -20): a half circle of radius 20 about (20, 0), above the square.
  const TopSide top{1, LSize(), LSize(), 20};
  Drawing d;
  LRgn* forward = square_with_top(d, top, false);
  LRgn* backward = square_with_top(d, top, true);
  ASSERT_EQ(forward->RefCount(), 4);
  const HitCase cases[] = {{"inside the half circle", {20, -15}, 1},
                           {"inside the square", {20, 20}, 1},
                           {"the square's corner after the arc", {35, 35}, 1},
                           {"above the arc", {20, -25}, 0},
                           {"beside the half circle", {2, -15}, 0}};
  for (const HitCase& k : cases) {
    EXPECT_EQ(forward->PtInRgn(k.pt), k.expected) << k.name;
    EXPECT_EQ(backward->PtInRgn(k.pt), k.expected) << k.name << ", drawn backwards";
  }
  EXPECT_EQ(hits_around(*backward), hits_around(*forward));
}

// The cache must see every change of what the outline is traced from, also
// changes made directly on nodes and curves without marking the region.
TEST(LRgnPtInRgn, CacheFollowsChangesMadeBehindTheRegionsBack) {
  Drawing d;
  const Drawing::Quad q = d.QuadGraph({0, 0}, {20, 0}, {20, 20}, {0, 20});
  LPoint *b = q.node[1], *c = q.node[2];
  LCurve* bc = q.side[1];
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(q.side[0]), 1);
  const LPoint probe(30, 10);
  ASSERT_EQ(r->PtInRgn(probe), 0);

  b->OffsetBy(LSize(20, 0, 0));
  c->OffsetBy(LSize(20, 0, 0));
  EXPECT_EQ(r->PtInRgn(probe), 1) << "nodes moved";

  c->x = 20;
  b->x = 20;
  EXPECT_EQ(r->PtInRgn(probe), 0) << "coordinates written directly";

  bc->m_nStyle = 2;
  bc->m_szStartOffset = LSize(30, 0, 0);
  bc->m_szEndOffset = LSize(30, 0, 0);
  EXPECT_EQ(r->PtInRgn(probe), 1) << "style and offsets written directly";

  bc->m_szEndOffset = LSize(0, 0, 0);
  bc->m_szStartOffset = LSize(0, 0, 0);
  EXPECT_EQ(r->PtInRgn(probe), 0);
}

// Seeded random shapes and probes: the cached test agrees with the plain
// one, including after random edits of the shapes.
TEST(LRgnPtInRgn, CachedAndPlainTestsAgree) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> coord(-40, 40), offset(-25, 25);
  Drawing d;
  std::vector<LRgn*> regions;
  for (int k = 0; k < 12; ++k) {
    std::vector<LPoint*> nodes;
    for (int i = 0; i < 4; ++i) nodes.push_back(d.Node(coord(rng), coord(rng)));
    std::vector<LCurve*> sides;
    for (int i = 0; i < 4; ++i) {
      const int style = static_cast<int>(rng() % 3);
      LCurve* c = d.Curve(nodes[i], nodes[(i + 1) % 4], style);
      c->m_szStartOffset = LSize(offset(rng), offset(rng), 0);
      c->m_szEndOffset = LSize(offset(rng), offset(rng), 0);
      sides.push_back(c);
    }
    auto* r = new LRgn(&d.layer, 1);
    r->AddBorderLine(sides[0]);
    regions.push_back(r);
  }
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 300; ++i) {
      const LPoint pt(coord(rng) * 1.3, coord(rng) * 1.3);
      for (size_t k = 0; k < regions.size(); ++k) {
        ASSERT_EQ(regions[k]->PtInRgn(pt), PlainPtInRgn(*regions[k], pt))
            << "round " << round << " region " << k << " at (" << pt.x << ", " << pt.y << ")";
      }
    }
    for (int i = 0; i < d.layer.m_aPoints.GetSize(); i += 3)
      d.layer.m_aPoints[i]->OffsetBy(LSize(offset(rng) / 5, offset(rng) / 5, 0));
  }
}

TEST(LRgnMeasure, BoundBoxOfABezierBorderContainsTheCurve) {
  Drawing d;
  LPoint* a = d.Node(0, 0);
  LPoint* b = d.Node(30, 0);
  LCurve* top = d.Bezier(a, b, LSize(10, -25, 0), LSize(5, -40, 0));
  LCurve* bottom = d.Bezier(b, a, LSize(-5, 30, 0), LSize(20, 15, 0));
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(top), 1);
  ASSERT_EQ(r->RefCount(), 2);
  ASSERT_EQ(r->IsBorderValid(), 1);
  const LRect box = r->GetBoundBox();
  for (LCurve* c : {top, bottom}) {
    for (int i = 0; i <= 100; ++i) {
      const LPoint p = c->GetPt(i / 100.0);
      EXPECT_GE(p.x, box.left);
      EXPECT_LE(p.x, box.right);
      EXPECT_GE(p.y, box.top);
      EXPECT_LE(p.y, box.bottom);
    }
  }
  EXPECT_LT(box.top, -25) << "the box follows the bulge, not just the end points";
}

TEST(LRgnMeasure, BoundBoxOfAnEmptyRegionIsNull) {
  LRgn r(nullptr, 1);
  EXPECT_EQ(r.GetBoundBox().IsRectNull(), 1);
}

TEST(LRgnMeasure, CentreIsTheVertexAverage) {
  Drawing d;
  // Vertices (0,0), (30,0), (30,10), (0,10), (0,5): average (12, 5).
  LRgn* r = d.PolygonRegion({{0, 0}, {30, 0}, {30, 10}, {0, 10}, {0, 5}});
  const LPoint c = r->GetCenter();
  EXPECT_DOUBLE_EQ(c.x, 12);
  EXPECT_DOUBLE_EQ(c.y, 5);
  EXPECT_DOUBLE_EQ(c.z, 0);
  LRgn open(nullptr, 1);
  EXPECT_EQ(open.GetCenter() == LPoint(0, 0, 0), 1);
}

}  // namespace
