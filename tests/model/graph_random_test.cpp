// Long random sequences of edits on a few layers, with the graph's
// invariants checked after every step: no edit may leave a link to an
// object that is gone, in another layer, or not linked back. The layers
// hold enough regions for their hit grids, and after every step the layer
// edited answers IsOnRgn as the scan of PtInRgn from the last region does,
// where the step reshaped something and elsewhere.
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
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
    for (int i = 0; i < kLayers; ++i) m_layers[i] = NewLayer(i);
  }

  // One random edit; returns its description.
  std::string Step() {
    // Weights of the edits, in the order of the cases below: enough
    // creation and linking that the layers hold chains, rings and regions
    // to take apart.
    static const std::vector<double> kWeights = {3, 5, 1, 4, 1, 2, 2, 1, 1,
                                                 1, 1, 1, 2, 1, 1, 1, 1, 1};
    std::discrete_distribution<int> edit(kWeights.begin(), kWeights.end());
    m_edited = m_layers[Pick(kLayers)].get();
    m_reshaped = nullptr;
    LLayer& layer = *m_edited;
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
          for (int tries = 0; tries < 3 && (!other || other == c); ++tries)
            other = Any(joint->m_aLines);
        atStart ? c->SetStartLine(other) : c->SetEndLine(other);
        return other ? "link two curves" : "break a link";
      }
      case 4:
        if (LCurve* c = Reshaped(layer)) c->SetStyle(Pick(3));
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
        if (LCurve* c = Reshaped(layer)) c->MoveAt(Pick(2) ? 0.3 : 0.5, LPoint(Coord(), Coord()));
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
      case 14:
        if (LCurve* c = Reshaped(layer)) c->AutoSmooth(nullptr, Pick(2) ? c->m_pEnd : nullptr);
        return "smooth a chain";
      case 15: {
        LCurve* c = Reshaped(layer);
        if (!c) return "no handle: no curve";
        const LSize handle(Coord() / 3, Coord() / 3, 0);
        Pick(2) ? c->SetStartOffset(handle) : c->SetEndOffset(handle);
        return "set a handle";
      }
      case 16: {
        LCurve* c = Reshaped(layer);
        LCurve* c1 = Any(layer.m_aCurves);
        LCurve* c2 = Any(layer.m_aCurves);
        if (!c) return "no morph: no curve";
        const LPoint start(Coord(), Coord()), end(Coord(), Coord());
        c->Morph(c1, c2, Pick(2) ? &start : nullptr, Pick(2) ? &end : nullptr);
        return "morph a curve";
      }
      default: {
        // Save a curve's shape, move one of its nodes, restore the shape.
        LCurve* c = Reshaped(layer);
        if (!c) return "no restore: no curve";
        c->SaveShape();
        c->m_pEnd->OffsetBy(LSize(Coord() / 10, Coord() / 10, 0));
        c->RestoreShape(Pick(2) ? c->m_pStart : nullptr);
        return "restore a saved shape";
      }
    }
  }

  // IsOnRgn of the layer just edited against the scan of PtInRgn from its
  // last region, in the boxes of the regions of the curve the step
  // reshaped and at a few places anywhere. IsOnRgn is asked first: the
  // scan brings every region's own cache up to date.
  std::string CheckHits() {
    if (!m_edited) return "";
    std::vector<LPoint> probes;
    for (int i = 0; i < 3; ++i) probes.emplace_back(Coord(), Coord());
    if (m_reshaped && m_edited->IsValidPtr(m_reshaped))
      for (int k = 0; k < m_reshaped->m_aRgns.GetSize(); ++k) {
        LRect box = m_reshaped->m_aRgns.GetAt(k)->GetBoundBox();
        box.Normalize();
        for (int i = 0; i < 12; ++i)
          probes.emplace_back(
              std::uniform_real_distribution<double>(box.left - 5, box.right + 5)(m_rng),
              std::uniform_real_distribution<double>(box.top - 5, box.bottom + 5)(m_rng));
      }
    for (const LPoint& pt : probes) {
      const unsigned int mask = Pick(2) ? 1 : 3;
      LRgn* found = m_edited->IsOnRgn(pt, mask);
      LRgn* scanned = nullptr;
      for (int i = m_edited->m_aRgns.GetSize() - 1; i >= 0 && !scanned; --i) {
        LRgn* r = m_edited->m_aRgns.GetAt(i);
        if ((r->m_dwType & mask) && r->PtInRgn(pt)) scanned = r;
      }
      if (found != scanned)
        return "IsOnRgn differs from the scan at (" + std::to_string(pt.x) + ", " +
               std::to_string(pt.y) + ")";
    }
    return "";
  }

  // Now and then a whole layer goes, with everything it owns.
  void ReplaceALayer() {
    const int i = Pick(kLayers);
    m_layers[i] = NewLayer(i);
    m_edited = nullptr;
  }

  std::string Check() const {
    std::vector<const LLayer*> layers;
    for (const auto& layer : m_layers) layers.push_back(layer.get());
    return CheckGraph(layers);
  }

 private:
  static constexpr int kLayers = 3;
  // Regions the first layer starts with: more than a layer scans without
  // its grid. The others start empty.
  static constexpr int kSquares = 70;

  // Layer i: the first holds kSquares squares over the plane.
  std::unique_ptr<LLayer> NewLayer(int i) {
    auto layer = std::make_unique<LLayer>();
    layer->m_bActive = 1;
    for (int square = 0; i == 0 && square < kSquares; ++square) {
      const double x = Coord(), y = Coord(), side = 10 + Coord() / 10 + 50;
      LPoint* p[4] = {new LPoint(layer.get(), x, y), new LPoint(layer.get(), x + side, y),
                      new LPoint(layer.get(), x + side, y + side),
                      new LPoint(layer.get(), x, y + side)};
      LCurve* first = nullptr;
      for (int k = 0; k < 4; ++k) {
        auto* c = new LCurve(layer.get(), Pick(3));
        c->SetStartPoint(p[k]);
        c->SetEndPoint(p[(k + 1) % 4]);
        if (!first) first = c;
      }
      auto* r = new LRgn(layer.get(), 1);
      r->AddBorderLine(first);
    }
    return layer;
  }

  // A curve of the layer that the step reshapes, preferring one that
  // borders a region; null when the layer has none.
  LCurve* Reshaped(LLayer& layer) {
    LCurve* c = Any(layer.m_aCurves);
    for (int tries = 0; c && c->m_aRgns.GetSize() == 0 && tries < 4; ++tries)
      c = Any(layer.m_aCurves);
    m_reshaped = c;
    return c;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  double Coord() { return std::uniform_real_distribution<double>(-500, 500)(m_rng); }
  template <class T>
  T* Any(const LDB<T>& list) {
    return list.GetSize() ? list[Pick(list.GetSize())] : nullptr;
  }

  std::mt19937 m_rng;
  std::unique_ptr<LLayer> m_layers[kLayers];
  LLayer* m_edited = nullptr;    // the layer of the last step
  LCurve* m_reshaped = nullptr;  // the curve it reshaped, if any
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
      ASSERT_EQ(edits.CheckHits(), "") << g_step << ": " << done;
    }
  }
  g_step[0] = 0;
}

}  // namespace
