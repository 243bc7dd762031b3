// LDB: the typed pointer list with its owning flag.
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/platform/LDB.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

namespace {

TEST(LDB, OwningCopiesAreNewObjectsWithTheSameValues) {
  LDB<LPoint> source(1);
  source.Add(new LPoint(1, 2, 3));
  source.Add(nullptr);
  source.Add(new LPoint(4, 5, 6));
  LDB<LPoint> copy(1);
  copy.Add(new LPoint(9, 9, 9));  // emptied (and deleted) first
  EXPECT_EQ(copy = source, 3);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_NE(copy[0], source[0]);
  EXPECT_POINT_EQ(*copy[0], LPoint(1, 2, 3));
  EXPECT_EQ(copy[1], nullptr);
  EXPECT_POINT_EQ(*copy[2], LPoint(4, 5, 6));
}

TEST(LDB, ReferencingCopiesShareTheObjects) {
  LLayer layer;
  auto* a = new LCurve(&layer, 2);
  auto* b = new LCurve(&layer, 0);
  LDB<LCurve> list;
  EXPECT_EQ(list = layer.m_aCurves, 2);
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1], b);
  list.Add(a);
  EXPECT_EQ(list.Remove(a), 1);
  EXPECT_EQ(list[0], b);  // the first occurrence went
  EXPECT_EQ(list[1], a);
  EXPECT_EQ(list.Remove(nullptr), 0);
}

TEST(LDB, OwningCopyOfRegionsMakesLayerlessRegionsOfTheSameType) {
  LLayer layer;
  auto* surfaceRegion = new LRgn(&layer, 2);
  LDB<LRgn> copy(1);
  copy = layer.m_aRgns;
  ASSERT_EQ(copy.GetSize(), 1);
  EXPECT_NE(copy[0], surfaceRegion);
  EXPECT_EQ(copy[0]->m_dwType, 2u);
  EXPECT_EQ(copy[0]->m_pLayer, nullptr);
  EXPECT_EQ(layer.m_aRgns.GetSize(), 1);
  EXPECT_NE(copy[0]->m_pTexture, surfaceRegion->m_pTexture);
}

TEST(LDB, OwningCopyOfCurvesTakesStyleAndOffsets) {
  LDB<LCurve> source(1), copy(1);
  auto* c = new LCurve(nullptr, 2);
  c->m_szStartOffset = LSize(1, 2, 3);
  source.Add(c);
  copy = source;
  EXPECT_EQ(copy[0]->GetStyle(), 2);
  EXPECT_POINT_EQ(LPoint(copy[0]->m_szStartOffset), LPoint(1, 2, 3));
  EXPECT_EQ(copy[0]->m_pLayer, nullptr);
}

}  // namespace
