// Long random sequences of edits on a few layers, with the graph's
// invariants checked after every step: no edit may leave a link to an
// object that is gone, in another layer, or not linked back.
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <support/graph_support.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORL_TEST_ASAN 1
#endif
#ifdef QUORL_TEST_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using quorl::test::CheckGraph;

// The step under way, printed when a sanitizer stops the test in it (a
// plain buffer: the callback may run while the process exits).
char g_step[160];
#ifdef QUORL_TEST_ASAN
void PrintStep() {
  if (g_step[0]) std::fprintf(stderr, "graph edit under way: %s\n", g_step);
}
#endif

class RandomEdits {
 public:
  explicit RandomEdits(unsigned seed) : m_rng(seed) {
    for (auto& layer : m_layers) layer = std::make_unique<LLayer>();
  }

  // One random edit; returns its description.
  std::string Step() {
    // Weights of the edits, in the order of the cases below: enough
    // creation and linking that the layers hold chains, rings and regions
    // to take apart.
    static const std::vector<double> kWeights = {3, 5, 1, 4, 1, 2, 2, 1, 1, 1, 1, 1, 2, 1, 1};
    std::discrete_distribution<int> edit(kWeights.begin(), kWeights.end());
    LLayer& layer = *m_layers[Pick(kLayers)];
    switch (edit(m_rng)) {
      case 0:
        new LPoint(&layer, Coord(), Coord(), Pick(4) == 0 ? Coord() / 10 : 0);
        return "create a point";
      case 1: {
        if (layer.m_aPoints.GetSize() < 2) return "no curve: too few points";
        LPoint* a = Any(layer.m_aPoints);
        LPoint* b = Any(layer.m_aPoints);
        if (a == b) return "no curve: one point";
        auto* c = new LCurve(&layer, Pick(3));
        c->SetStartPoint(a);
        c->SetEndPoint(b);
        c->m_szStartOffset = LSize(Coord() / 4, Coord() / 4, 0);
        c->m_szEndOffset = LSize(Coord() / 4, Coord() / 4, 0);
        return "create a curve";
      }
      case 2: {
        LLayer& target = *m_layers[Pick(kLayers)];
        const int kind = Pick(3);
        if (kind == 0) {
          if (LPoint* p = Any(layer.m_aPoints)) target.Add(p);
          return "add a point to a layer";
        }
        if (kind == 1) {
          if (LCurve* c = Any(layer.m_aCurves)) target.Add(c);
          return "add a curve to a layer";
        }
        if (LRgn* r = Any(layer.m_aRgns)) target.Add(r);
        return "add a region to a layer";
      }
      case 3: {
        LCurve* c = Any(layer.m_aCurves);
        if (!c) return "no link: no curve";
        const bool atStart = Pick(2) == 0;
        LPoint* joint = atStart ? c->m_pStart : c->m_pEnd;
        LCurve* other = nullptr;
        if (Pick(4) != 0)
          for (int tries = 0; tries < 3 && (!other || other == c); ++tries) other = Any(joint->m_aLines);
        atStart ? c->SetStartLine(other) : c->SetEndLine(other);
        return other ? "link two curves" : "break a link";
      }
      case 4:
        if (LCurve* c = Any(layer.m_aCurves)) c->SetStyle(Pick(3));
        return "restyle a curve";
      case 5: {
        LCurve* c = Any(layer.m_aCurves);
        if (!c) return "no split: no curve";
        auto* p = new LPoint(c->m_pLayer, c->GetPt(0.5));
        if (!c->Split(p)) c->m_pLayer->Release(p);
        return "split a curve";
      }
      case 6: {
        // Merge a curve into its neighbour, then release it, as a caller
        // of Coalition does.
        LCurve* c = Any(layer.m_aCurves);
        if (!c) return "no merge: no curve";
        LCurve* n = c->m_pStartLine ? c->m_pStartLine : c->m_pEndLine;
        if (!n) return "no merge: no neighbour";
        n->Coalition(c);
        layer.Release(c);
        return "merge two curves";
      }
      case 7:
        if (LPoint* p = Any(layer.m_aPoints)) p->OffsetBy(LSize(Coord() / 20, Coord() / 20, 0));
        return "move a point";
      case 8:
        if (LCurve* c = Any(layer.m_aCurves)) c->MoveAt(0.3, LPoint(Coord(), Coord()));
        return "drag a curve";
      case 9: {
        LCurve* c = Any(layer.m_aCurves);
        if (!c) return "no relink: no curve";
        LPoint* p = Any(layer.m_aPoints);
        if (p == c->m_pStart || p == c->m_pEnd) return "no relink: same node";
        Pick(2) ? c->SetStartPoint(p) : c->SetEndPoint(p);
        return "move a curve's end to another node";
      }
      case 10:
        if (LCurve* c = Any(layer.m_aCurves)) layer.Release(c);
        return "release a curve";
      case 11:
        if (LPoint* p = Any(layer.m_aPoints)) layer.Release(p);
        return "release a point";
      case 12: {
        LCurve* c = Any(layer.m_aCurves);
        if (!c) return "no region: no curve";
        auto* r = new LRgn(&layer, Pick(3) == 0 ? 2 : 1);
        r->AddBorderLine(c);
        if (LCurve* more = Any(c->m_pEnd->m_aLines)) r->AddBorderLine(more);
        return "create a region";
      }
      case 13:
        if (LRgn* r = Any(layer.m_aRgns)) layer.Release(r);
        return "release a region";
      default:
        if (LCurve* c = Any(layer.m_aCurves)) c->AutoSmooth(nullptr, Pick(2) ? c->m_pEnd : nullptr);
        return "smooth a chain";
    }
  }

  // Now and then a whole layer goes, with everything it owns.
  void ReplaceALayer() { m_layers[Pick(kLayers)] = std::make_unique<LLayer>(); }

  std::string Check() const {
    std::vector<const LLayer*> layers;
    for (const auto& layer : m_layers) layers.push_back(layer.get());
    return CheckGraph(layers);
  }

 private:
  static constexpr int kLayers = 3;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  double Coord() { return std::uniform_real_distribution<double>(-500, 500)(m_rng); }
  template <class T>
  T* Any(const LDB<T>& list) {
    return list.GetSize() ? list[Pick(list.GetSize())] : nullptr;
  }

  std::mt19937 m_rng;
  std::unique_ptr<LLayer> m_layers[kLayers];
};

TEST(GraphRandomEdits, EveryStepLeavesTheGraphSound) {
#ifdef QUORL_TEST_ASAN
  __sanitizer_set_death_callback(&PrintStep);
#endif
  RecordingMessages quiet;  // a spline that cannot be solved may say so
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    RandomEdits edits(seed);
    for (int step = 0; step < 2500; ++step) {
      std::snprintf(g_step, sizeof g_step, "seed %u, step %d", seed, step);
      std::string done;
      if (step % 500 == 499) {
        done = "replace a layer";
        edits.ReplaceALayer();
      } else {
        done = edits.Step();
      }
      ASSERT_EQ(edits.Check(), "") << g_step << ": " << done;
    }
  }
  g_step[0] = 0;
}

}  // namespace
