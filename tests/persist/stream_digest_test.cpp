// The layer streams of a large random layer, byte for byte: the digest of
// each form was taken from the straightforward saver (one lookup through
// the layer's own lists per reference), so a faster saver that names any
// node, curve, texture or surface at another place shows here.
#include "layer_fixture.h"
#include "record_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace rectest;

namespace {

std::uint64_t fnv1a(const std::vector<BYTE>& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (BYTE b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

// Random draws from the generator's own output, which the standard fixes
// (the distributions it leaves to each library).
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : m_rng(seed) {}
  int Below(int n) { return static_cast<int>(m_rng() % static_cast<std::uint32_t>(n)); }
  double Coordinate() { return static_cast<double>(Below(2000001) - 1000000) / 64.0; }

 private:
  std::mt19937 m_rng;
};

// Its lists out of the order their objects were made in, a null entry in
// each, a node and a curve listed twice; curves joining random nodes with
// random neighbours (one of them another layer's curve); regions of random
// borders wearing shared textures and a few surfaces.
struct RandomLayer {
  static constexpr int kPoints = 6000;
  static constexpr int kCurves = 9000;
  static constexpr int kRegions = 1500;

  LLayer layer;
  LLayer other;
  std::vector<LSurface*> surfaces;

  RandomLayer() {
    Draws draw(77);
    std::vector<LPoint*> nodes;
    // Each draw is its own statement: the order in which a call's arguments
    // are worked out differs between compilers. The digests were recorded
    // with the draws in this order.
    for (int i = 0; i < kPoints; ++i) {
      const double z = draw.Coordinate();
      const double y = draw.Coordinate();
      const double x = draw.Coordinate();
      nodes.push_back(new LPoint(&layer, x, y, z));
      nodes.back()->m_dExtra = draw.Coordinate();
      nodes.back()->m_dwType = static_cast<DWORD>(draw.Below(4));
    }
    LPoint* stray = new LPoint(&other, 1, 2, 3);
    LCurve* foreign = Join(other, stray, stray, 0);
    std::vector<LCurve*> curves;
    for (int i = 0; i < kCurves; ++i) {
      const double endOffsetZ = draw.Coordinate();
      const double endOffsetX = draw.Coordinate();
      const double startOffsetY = draw.Coordinate();
      const double startOffsetX = draw.Coordinate();
      const int style = draw.Below(3);
      LPoint* end = nodes[static_cast<std::size_t>(draw.Below(kPoints))];
      LPoint* start = nodes[static_cast<std::size_t>(draw.Below(kPoints))];
      LCurve* c = Join(layer, start, end, style, LSize(startOffsetX, startOffsetY, 0),
                       LSize(endOffsetX, 0, endOffsetZ));
      c->m_dwType = static_cast<DWORD>(draw.Below(3));
      curves.push_back(c);
    }
    for (LCurve* c : curves) {
      if (draw.Below(3) > 0)
        c->m_pStartLine = curves[static_cast<std::size_t>(draw.Below(kCurves))];
      if (draw.Below(3) > 0) c->m_pEndLine = curves[static_cast<std::size_t>(draw.Below(kCurves))];
    }
    curves[5]->m_pEndLine = foreign;
    std::vector<LTexture*> textures;
    for (int i = 0; i < kRegions; ++i) {
      auto* r = new LRgn(&layer, static_cast<DWORD>(draw.Below(2)));
      for (int k = 1 + draw.Below(7); k > 0; --k) {
        LCurve* c = curves[static_cast<std::size_t>(draw.Below(kCurves))];
        r->m_aBorder.Add(c);
        c->m_aRgns.Add(r);
      }
      const int centreY = draw.Below(5000);
      const int centreX = draw.Below(5000);
      r->m_ptCenter = CPoint(centreX, centreY);
      if (textures.size() < 40)
        textures.push_back(r->m_pTexture);
      else
        r->SetTexture(textures[static_cast<std::size_t>(draw.Below(40))]);
      if (draw.Below(50) == 0) {
        surfaces.push_back(new LSurface(nullptr));
        r->SetSurface(surfaces.back());
      }
    }
    Shuffle(layer.m_aPoints, draw);
    Shuffle(layer.m_aCurves, draw);
    Shuffle(layer.m_aRgns, draw);
    layer.m_aPoints.InsertAt(17, nullptr);
    layer.m_aCurves.InsertAt(4000, nullptr);
    layer.m_aPoints.Add(layer.m_aPoints.GetAt(3));
    layer.m_aCurves.Add(layer.m_aCurves.GetAt(9));
  }
  ~RandomLayer() {
    // The layer's lists own their entries: the null and the second places
    // go before it deletes them; the surfaces are the host's to delete.
    layer.m_aPoints.RemoveAt(layer.m_aPoints.GetUpperBound());
    layer.m_aCurves.RemoveAt(layer.m_aCurves.GetUpperBound());
    layer.m_aPoints.RemoveAt(17);
    layer.m_aCurves.RemoveAt(4000);
    for (LSurface* s : surfaces) delete s;
  }

  template <class T>
  static void Shuffle(LDB<T>& list, Draws& draw) {
    for (int i = list.GetSize() - 1; i > 0; --i) {
      const int j = draw.Below(i + 1);
      T* a = list.GetAt(i);
      list.SetAt(i, list.GetAt(j));
      list.SetAt(j, a);
    }
  }
};

TEST(StreamDigest, LargeRandomLayerSavesTheSameBytesInBothForms) {
  // Regions name their textures and surfaces by registry place: the
  // digests hold for a registry that holds only this layer's.
  ASSERT_EQ(LLayer::DBTexture.GetSize(), 0);
  ASSERT_EQ(LLayer::DBSurface.GetSize(), 0);
  RandomLayer sample;
  struct Case {
    Form form;
    std::size_t size;
    std::uint64_t digest;
  };
  for (const Case& c : {Case{Form::kPlain, 1739840, 0xc927086786300575},
                        Case{Form::kExtended, 1700596, 0xf477fcb8a6073e2f}}) {
    const std::vector<BYTE> bytes = SavedLayer(sample.layer, c.form);
    EXPECT_EQ(bytes.size(), c.size) << Name(c.form);
    EXPECT_EQ(fnv1a(bytes), c.digest) << Name(c.form) << std::hex;
  }
}

}  // namespace
