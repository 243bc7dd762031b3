// Regions and their surfaces: shared ownership through the surface's
// region list and LLayer::DBSurface, the surface's outline in hit tests,
// and the surface following a surface region's border chain.
#include "region_fixture.h"

#include <quorl/geometry/LRect.h>
#include <quorl/surface/LSurface.h>

#include <gtest/gtest.h>

namespace {

// A surface region (type 2) whose border is the open chain (0, 0)-(20, 0)-
// (40, 0) of straight-handled Beziers, wearing a strip surface of width 20
// along it (the strip takes its side from the handles).
struct SurfaceRegion {
  explicit SurfaceRegion(Drawing& d) {
    a = d.Node(0, 0);
    b = d.Node(20, 0);
    c = d.Node(40, 0);
    const LSize along(20.0 / 3, 0, 0), back(-20.0 / 3, 0, 0);
    ab = d.Bezier(a, b, along, back);
    bc = d.Bezier(b, c, along, back);
    rgn = new LRgn(&d.layer, 2);
    rgn->AddBorderLine(ab);
    rgn->AddBorderLine(bc);
    surface = new LSurface(rgn);
    surface->Create(rgn->m_aBorder, 20);
    surface->Build();
  }
  LPoint *a, *b, *c;
  LCurve *ab, *bc;
  LRgn* rgn;
  LSurface* surface;
};

TEST(LRgnSurface, SurfaceIsSharedAndGoesWithItsLastRegion) {
  auto* first = new LRgn(nullptr, 2);
  auto* second = new LRgn(nullptr, 2);
  auto* s = new LSurface(first);
  EXPECT_EQ(first->m_pSurface, s);
  EXPECT_GE(LLayer::DBSurface.Find(s), 0);
  second->SetSurface(s);
  second->SetSurface(s);  // already worn: nothing changes
  ASSERT_EQ(s->m_aRgns.GetSize(), 2);
  delete first;
  EXPECT_GE(LLayer::DBSurface.Find(s), 0) << "still worn by the second region";
  EXPECT_EQ(s->m_aRgns.GetSize(), 1);
  delete second;
  EXPECT_EQ(LLayer::DBSurface.Find(s), -1);
}

TEST(LRgnSurface, ReplacingAnOrphanedSurfaceDeletesIt) {
  LRgn r(nullptr, 2);
  auto* old = new LSurface(&r);
  auto* fresh = new LSurface(nullptr);
  r.SetSurface(fresh);
  EXPECT_EQ(LLayer::DBSurface.Find(old), -1);
  EXPECT_EQ(fresh->m_aRgns.Find(&r), 0);
  LLayer::DBSurface.Remove(fresh);
  r.SetSurface(nullptr);
  EXPECT_EQ(r.m_pSurface, nullptr);
  EXPECT_EQ(LLayer::DBSurface.Find(fresh), -1);
}

TEST(LRgnSurface, SurfaceRegionIsHitInsideItsSurfacesOutline) {
  Drawing d;
  SurfaceRegion sr(d);
  int inside = 0;
  for (int y = -30; y <= 30; y += 3) {
    for (int x = -5; x <= 45; x += 3) {
      const LPoint pt(x + 0.25, y + 0.25);
      ASSERT_EQ(sr.rgn->PtInRgn(pt), sr.surface->IsIn(pt)) << "at (" << pt.x << ", " << pt.y << ")";
      ASSERT_EQ(sr.rgn->PtInRgn(pt), PlainPtInRgn(*sr.rgn, pt))
          << "at (" << pt.x << ", " << pt.y << ")";
      inside += sr.rgn->PtInRgn(pt);
    }
  }
  EXPECT_GT(inside, 20) << "the strip is 40 by 20";
  // A closed region's border comes first; without border curves the
  // surface's outline counts for any region.
  LRgn* plain = d.PolygonRegion({{100, 100}, {110, 100}, {110, 110}});
  plain->SetSurface(sr.surface);
  EXPECT_EQ(plain->PtInRgn(LPoint(105, 101)), 1);
  EXPECT_EQ(plain->PtInRgn(LPoint(20, sr.surface->GetCenter().y)), 0);
}

TEST(LRgnSurface, LayerFindsASurfaceRegionWhereverItsSurfaceIs) {
  Drawing d;
  for (int i = 0; i < 80; ++i) d.Shape(200 + 15 * (i % 10), 15 * (i / 10), 10, i % 2 == 1);
  SurfaceRegion sr(d);
  const LPoint centre = sr.surface->GetCenter();
  EXPECT_EQ(d.layer.IsOnRgn(centre, 2), sr.rgn);
  EXPECT_EQ(d.layer.IsOnRgn(centre, 1), nullptr);
  // The surface moves without telling the region: its outline is traced
  // afresh for every test.
  sr.surface->Offset(0, 100, 0);
  EXPECT_EQ(d.layer.IsOnRgn(centre, 2), nullptr);
  EXPECT_EQ(d.layer.IsOnRgn(LPoint(centre.x, centre.y + 100), 2), sr.rgn);
}

TEST(LRgnSurface, MeasuresOfABrokenSurfaceRegionAreTheSurfaces) {
  Drawing d;
  SurfaceRegion sr(d);
  ASSERT_EQ(sr.rgn->IsBorderValid(), 1);
  const LRect chainBox = sr.rgn->GetBoundBox();
  EXPECT_DOUBLE_EQ(chainBox.bottom - chainBox.top, 0) << "the open chain is a straight line";
  // Break the chain: border curves that share no point.
  sr.rgn->m_aBorder.RemoveAll();
  sr.rgn->m_aBorder.Add(sr.ab);
  sr.rgn->m_aBorder.Add(d.Curve(d.Node(70, 70), d.Node(80, 80)));
  ASSERT_EQ(sr.rgn->IsBorderValid(), 0);
  const LRect box = sr.rgn->GetBoundBox();
  const LRect expected = sr.surface->GetBoundBox();
  EXPECT_DOUBLE_EQ(box.left, expected.left);
  EXPECT_DOUBLE_EQ(box.top, expected.top);
  EXPECT_DOUBLE_EQ(box.right, expected.right);
  EXPECT_DOUBLE_EQ(box.bottom, expected.bottom);
  EXPECT_EQ(sr.rgn->GetCenter() == sr.surface->GetCenter(), 1);
}

TEST(LRgnSurface, BuildLetsTheSurfaceFollowTheBorder) {
  Drawing d;
  SurfaceRegion sr(d);
  sr.b->OffsetBy(LSize(0, -6, 0));
  ASSERT_EQ(sr.rgn->Build(), 1);
  ASSERT_NE(sr.surface->Knot(0, 1), nullptr);
  EXPECT_DOUBLE_EQ(sr.surface->Knot(0, 1)->x, 20);
  EXPECT_DOUBLE_EQ(sr.surface->Knot(0, 1)->y, -6);
  EXPECT_EQ(sr.rgn->m_pPolyPt, nullptr) << "a surface region samples no outline of its own";
}

TEST(LRgnSurface, BorderCurvesInsertedAndRemovedChangeTheSurfacesColumns) {
  Drawing d;
  SurfaceRegion sr(d);
  ASSERT_EQ(sr.surface->ColsCnt(), 3);
  LCurve* extra = d.Curve(sr.c, d.Node(60, 0));
  ASSERT_EQ(sr.rgn->InsertBorderLine(extra), 1);
  EXPECT_EQ(sr.rgn->m_aBorder.Find(extra), 2);
  EXPECT_EQ(sr.surface->ColsCnt(), 4);
  ASSERT_EQ(sr.rgn->RemoveBorderLine(extra), 1);
  EXPECT_EQ(sr.surface->ColsCnt(), 3);
  extra->m_aRgns.Remove(sr.rgn);
}

}  // namespace
