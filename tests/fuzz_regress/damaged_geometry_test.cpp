// Coordinates that are not finite, as a damaged file gives them: hit
// testing traces the damaged outline without undefined arithmetic and
// still finds the sound regions around it.
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <support/graph_support.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

LRgn* closed_region(LLayer& layer, const std::vector<LPoint*>& corners, int firstStyle,
                    double bulge) {
  auto* r = new LRgn(&layer, 1);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    r->AddBorderLine(quorl::test::Curve(layer, corners[i], corners[(i + 1) % corners.size()],
                                        i == 0 ? firstStyle : 0, LSize(i == 0 ? bulge : 0, 0, 0)));
  }
  r->Build();
  return r;
}

struct DamageCase {
  const char* what;
  std::function<void(LPoint& arcEnd, LCurve& arc)> damage;
};

std::ostream& operator<<(std::ostream& os, const DamageCase& c) { return os << c.what; }

class DamagedArcTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedArcTest, HitTestPassesOverItToTheSoundRegion) {
  LLayer layer;
  LPoint* sq[4] = {new LPoint(&layer, 100, 100, 0), new LPoint(&layer, 140, 100, 0),
                   new LPoint(&layer, 140, 140, 0), new LPoint(&layer, 100, 140, 0)};
  LRgn* sound = closed_region(layer, {sq[0], sq[1], sq[2], sq[3]}, 0, 0);
  LPoint* tri[3] = {new LPoint(&layer, 0, 0, 0), new LPoint(&layer, 40, 0, 0),
                    new LPoint(&layer, 20, 30, 0)};
  LRgn* damaged = closed_region(layer, {tri[0], tri[1], tri[2]}, 1, 8);
  GetParam().damage(*tri[1], *damaged->m_aBorder[0]);
  damaged->SetDirty(1);
  damaged->Build();
  // The damaged region was added last, so it is traced first.
  EXPECT_EQ(layer.IsOnRgn(LPoint(120, 120), 0xFFFFFFFF), sound);
}

INSTANTIATE_TEST_SUITE_P(
    NotFinite, DamagedArcTest,
    ::testing::Values(DamageCase{"arc end x", [](LPoint& p, LCurve&) { p.x = kNaN; }},
                      DamageCase{"arc end y", [](LPoint& p, LCurve&) { p.y = kNaN; }},
                      DamageCase{"arc bulge",
                                 [](LPoint&, LCurve& c) { c.m_szStartOffset.cx = kNaN; }}));

// An arc that cannot be followed gives the outline a straight edge, so the
// region keeps the area its corners enclose.
TEST(DamagedArc, BulgeNotFiniteOutlinesAsStraightEdge) {
  LLayer layer;
  LPoint* tri[3] = {new LPoint(&layer, 0, 0, 0), new LPoint(&layer, 40, 0, 0),
                    new LPoint(&layer, 20, 30, 0)};
  LRgn* r = closed_region(layer, {tri[0], tri[1], tri[2]}, 1, kNaN);
  EXPECT_EQ(layer.IsOnRgn(LPoint(20, 10), 0xFFFFFFFF), r);
  EXPECT_EQ(layer.IsOnRgn(LPoint(20, -5), 0xFFFFFFFF), nullptr);
}

}  // namespace
