// A design owns the memory blocks of its layers, as their host: they go
// with the design, whether it was built or loaded from a file. A freed
// block cannot be told from a live one without reading freed memory, so
// the leak checker of a sanitizer build tells whether they went.
#include <quorl/design/Design.h>
#include <quorl/persist/load_fault.h>

#include <quorl/platform/memory.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUORL_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORL_TEST_LEAK_CHECK 1
#endif
#endif
#ifdef QUORL_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

#ifdef QUORL_TEST_LEAK_CHECK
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
  quorl::Design design;
  for (int i = 0; i < 2; ++i) {
    auto layer = std::make_unique<LLayer>();
    layer->m_nKind = 0;
    layer->m_hData1 = block_of("abc");
    layer->m_hData2 = block_of("de");
    if (i == 0)
      design.SetBackground(std::move(layer));
    else
      design.Layers().push_back(std::move(layer));
  }
  std::vector<BYTE> bytes;
  std::string error;
  EXPECT_TRUE(design.Save(bytes, &error)) << error;
  return bytes;
}
#endif

TEST(DesignBlocks, LoadedLayersBlocksGoWithTheDesign) {
#ifndef QUORL_TEST_LEAK_CHECK
  GTEST_SKIP() << "needs the leak checker of a sanitizer build";
#else
  const std::vector<BYTE> bytes = design_with_blocks();
  auto design = std::make_unique<quorl::Design>();
  ASSERT_TRUE(design->Load(bytes.data(), bytes.size())) << quorl::LastLoadFault()->Describe();
  ASSERT_EQ(design->Layers().size(), 1u);
  ASSERT_TRUE(design->Background());
  for (const LLayer* layer : {design->Layers()[0].get(), design->Background()}) {
    EXPECT_EQ(GlobalSize(layer->m_hData1), 3u);
    EXPECT_EQ(GlobalSize(layer->m_hData2), 2u);
  }
  design.reset();
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory outlived its design";
#endif
}

}  // namespace
