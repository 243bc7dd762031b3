// LDB: the typed pointer list with its owning flag and its index of positions.
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/platform/LDB.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// Find must give the first occurrence, as a plain scan does, whatever was
// done to a long list before: appending, taking off either end or the
// middle, inserting, overwriting in place, writing through an element,
// duplicates and nulls. The objects are the points of a pool, so that
// removed pointers come back as others are added.
int plain_find(const LDB<LPoint>& list, const LPoint* p) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i) == p) return i;
  return -1;
}

void check_find_after_random_changes(bool duplicates) {
  std::vector<LPoint> pool(30000);
  std::size_t next = 0;
  std::mt19937 rng(duplicates ? 20261219u : 19122026u);
  const auto fresh = [&] { return &pool[next++ % pool.size()]; };
  const auto any = [&] {
    return &pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
  };
  LDB<LPoint> list;
  for (int step = 0; step < 20000; ++step) {
    const int n = list.GetSize();
    // Mostly the changes the index follows (appending, taking off either
    // end), now and then one it does not.
    const int kind = std::uniform_int_distribution<int>(0, 15)(rng);
    const int at = n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(rng) : 0;
    if (kind <= 6 || n < 40) {
      list.Add(duplicates && kind == 0 && n > 0 ? list.GetAt(at) : fresh());
    } else if (kind <= 8) {
      list.RemoveAt(n - 1);
    } else if (kind <= 10) {
      list.RemoveAt(0);
    } else if (kind == 11) {
      list.RemoveAt(at);
    } else if (kind == 12) {
      list.InsertAt(at, step % 50 == 0 ? nullptr : fresh());
    } else if (kind == 13) {
      list.SetAt(at, fresh());
    } else if (kind == 14) {
      list[at] = fresh();
    } else {
      list.RemoveAt(n - 1);
      list.RemoveAt(0);
    }
    for (int probe = 0; probe < 4; ++probe) {
      const int listed =
          list.GetSize() > 0 ? std::uniform_int_distribution<int>(0, list.GetSize() - 1)(rng) : 0;
      const LPoint* p = probe == 3                         ? nullptr
                        : probe == 0 && list.GetSize() > 0 ? list.GetAt(listed)
                                                           : any();
      ASSERT_EQ(list.Find(p), plain_find(list, p)) << "step " << step << " kind " << kind;
    }
    if (step % 7 == 0 && list.GetSize() > 0) {
      const LPoint* p = list.GetAt(list.GetSize() / 2);
      std::vector<const LPoint*> expected;
      for (int i = 0; i < list.GetSize(); ++i) expected.push_back(list.GetAt(i));
      expected.erase(expected.begin() + plain_find(list, p));
      ASSERT_EQ(list.Remove(p), 1) << "step " << step;
      ASSERT_EQ(list.GetSize(), static_cast<int>(expected.size()));
      for (int i = 0; i < list.GetSize(); ++i)
        ASSERT_EQ(list.GetAt(i), expected[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(LDB, FindOfALongListAgreesWithAPlainScanAfterEveryKindOfChange) {
  check_find_after_random_changes(false);
}

TEST(LDB, FindOfALongListWithDuplicatesGivesTheFirstOccurrence) {
  check_find_after_random_changes(true);
}

// A whole drawing deleted at once takes its registry entries out in one
// pass: what is left is the registry in its order without them.
TEST(LDB, DeferredRemovalsKeepTheOrderOfTheRest) {
  std::vector<LPoint> pool(100);
  LDB<LPoint> list;
  for (LPoint& p : pool) list.Add(&p);
  list.Add(&pool[3]);  // listed twice: one Remove takes the first
  list.BeginDeferredRemovals();
  for (int i = 0; i < 100; i += 3) EXPECT_EQ(list.Remove(&pool[static_cast<std::size_t>(i)]), 1);
  EXPECT_EQ(list.Remove(&pool[3]), 1);
  EXPECT_EQ(list.Remove(&pool[3]), 0);
  EXPECT_EQ(list.Find(&pool[4]), 4);  // positions hold until the end
  list.EndDeferredRemovals();
  std::vector<const LPoint*> expected;
  for (int i = 0; i < 100; ++i)
    if (i % 3 != 0) expected.push_back(&pool[static_cast<std::size_t>(i)]);
  ASSERT_EQ(list.GetSize(), static_cast<int>(expected.size()));
  for (int i = 0; i < list.GetSize(); ++i)
    EXPECT_EQ(list[i], expected[static_cast<std::size_t>(i)]) << i;
}
