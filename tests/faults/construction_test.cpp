// Objects that register themselves while they are made (a region in its
// layer, a texture in the registry and on its region), made while memory
// runs out at each request in turn: a construction that throws leaves no
// list pointing at the object it did not make.
#include "allocation_faults.h"

#include <persist/layer_fixture.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

namespace {

using quorl::test::AllocationRefused;
using quorl::test::Refusal;
using quorl::test::RefuseAllocation;
using quorl::test::StopRefusing;

// What the lists that a construction adds to hold.
struct Listed {
  int regions, textures, surfaces, wearers;
  bool operator==(const Listed& o) const {
    return regions == o.regions && textures == o.textures && surfaces == o.surfaces &&
           wearers == o.wearers;
  }
};

Listed ListedIn(const LLayer& layer, const LTexture& worn) {
  return {layer.m_aRgns.GetSize(), LLayer::DBTexture.GetSize(), LLayer::DBSurface.GetSize(),
          worn.m_aRgns.GetSize()};
}

TEST(ConstructionWithoutMemory, AnObjectThatCannotBeMadeIsListedNowhere) {
  LLayer layer;
  auto* wearer = new LRgn(&layer, 0);
  const struct Case {
    const char* what;
    std::function<void()> make;  // makes the object; the layer or region owns it
  } cases[] = {
      {"region", [&] { new LRgn(&layer, 0); }},
      {"texture piece", [&] { new LTexturePiece(&layer); }},
      {"button", [&] { new LButton(&layer); }},
      {"texture on a region", [&] { new LTexture(wearer); }},
  };
  for (const Case& c : cases) {
    for (long k = 1;; ++k) {
      LTexture& worn = *wearer->m_pTexture;
      const Listed before = ListedIn(layer, worn);
      bool thrown = false;
      RefuseAllocation(k, Refusal::kOnce);
      try {
        c.make();
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
      StopRefusing();
      if (!AllocationRefused()) break;  // made without a refusal: every request was tried
      if (thrown) {
        EXPECT_TRUE(ListedIn(layer, worn) == before) << c.what << ", request " << k;
        EXPECT_EQ(wearer->m_pTexture, &worn) << c.what << ", request " << k;
      }
    }
  }
}

}  // namespace
