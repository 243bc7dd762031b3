// A design owns the memory blocks of its layers, as their host: they go
// with the design, whether it was built or loaded from a file.
#include <design.h>

#include <quorl/platform/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

HGLOBAL block_of(const char* bytes) {
  const SIZE_T n = std::strlen(bytes);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(GlobalLock(h), bytes, n);
  GlobalUnlock(h);
  return h;
}

// A layer of kind 0, which carries two blocks, in the layers and as the
// background.
std::vector<BYTE> design_with_blocks() {
  quorl::design::Design design;
  for (std::unique_ptr<LLayer>* slot : {&design.background, &design.layers.emplace_back()}) {
    *slot = std::make_unique<LLayer>();
    (*slot)->m_nKind = 0;
    (*slot)->m_hData1 = block_of("abc");
    (*slot)->m_hData2 = block_of("de");
  }
  std::vector<BYTE> bytes;
  std::string error;
  EXPECT_TRUE(quorl::design::EncodeDesign(design, bytes, error)) << error;
  return bytes;
}

TEST(DesignBlocks, LoadedLayersBlocksGoWithTheDesign) {
  const std::vector<BYTE> bytes = design_with_blocks();
  auto design = std::make_unique<quorl::design::Design>();
  quorl::design::DesignFault fault;
  ASSERT_TRUE(quorl::design::LoadDesignBytes(bytes, design, fault)) << fault.Describe();
  ASSERT_EQ(design->layers.size(), 1u);
  ASSERT_TRUE(design->background);
  const HGLOBAL blocks[] = {design->layers[0]->m_hData1, design->layers[0]->m_hData2,
                            design->background->m_hData1, design->background->m_hData2};
  for (HGLOBAL h : blocks) ASSERT_NE(GlobalSize(h), 0u);
  design.reset();
  for (HGLOBAL h : blocks) EXPECT_EQ(GlobalSize(h), 0u) << "a block outlived its design";
}

}  // namespace
