// The module frame: finding layers in the host's list and repairing broken
// references across the told layers.
#include <quorl/fill/LTexture.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/module/module.h>

#include <support/graph_support.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorl::test::CheckGraph;
using quorl::test::Curve;
using quorl::test::Node;

class HostLayers : public ::testing::Test {
 protected:
  void SetUp() override { AfxTellDllLayerArray(&m_layers, nullptr, nullptr); }
  void TearDown() override { AfxTellDllLayerArray(nullptr, nullptr, nullptr); }

  CTypedPtrArray<CPtrArray, LLayer*> m_layers;
};

TEST_F(HostLayers, GetLayerIndexFindsTheFirstListing) {
  LLayer a, b, c, d, unlisted;
  for (LLayer* layer : {&a, &b, &c, &d, &b}) m_layers.Add(layer);
  EXPECT_EQ(GetLayerIndex(&d), 3u);
  EXPECT_EQ(GetLayerIndex(&b), 1u);
  EXPECT_EQ(GetLayerIndex(&unlisted), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<int>(GetLayerIndex(nullptr)), -1);
  AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  EXPECT_EQ(GetLayerIndex(&a), 0xFFFFFFFFu);
}

TEST_F(HostLayers, ConsistentLayersNeedNoRepair) {
  LLayer layer;
  m_layers.Add(&layer);
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  auto* region = new LRgn(&layer, 1);
  region->AddBorderLine(Curve(layer, a, b));
  RecordingMessages messages;
  EXPECT_EQ(CheckSysDBValidate(), 1);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(HostLayers, RepairsEachBrokenReferenceWithItsMessageInOrder) {
  LLayer first, second;
  m_layers.Add(&first);
  m_layers.Add(&second);
  // In the first layer: a curve without a start point, and a curve whose
  // end point is listed by the second layer.
  LPoint* a = Node(first, 0, 0);
  LCurve* noStart = Curve(first, nullptr, a);
  LPoint* foreign = Node(second, 5, 5);
  LPoint* b = Node(first, 10, 0);
  LCurve* foreignEnd = Curve(first, b, foreign);
  // In the second layer: a region whose texture has dropped out of the
  // registry, and one without a texture.
  auto* unregistered = new LRgn(&second, 1);
  LTexture* lost = unregistered->m_pTexture;
  LLayer::DBTexture.Remove(lost);
  auto* bare = new LRgn(&second, 1);
  LTexture* old = bare->m_pTexture;
  bare->SetTexture(nullptr);  // lets go of (and deletes) its only texture
  ASSERT_EQ(LLayer::FindPtr(old), -1);
  ASSERT_EQ(bare->m_pTexture, nullptr);
  const int pointsBefore = first.m_aPoints.GetSize();

  RecordingMessages messages;
  EXPECT_EQ(CheckSysDBValidate(), 1);

  const std::vector<std::string> expected = {"曲线的m_pStart==NULL", "曲线的m_pEnd不在库中!",
                                             "区域的面料不在库中!", "区域的面料==NULL"};
  EXPECT_EQ(messages.texts, expected);
  // The new start point is appended at the origin and linked to its curve.
  ASSERT_EQ(first.m_aPoints.GetSize(), pointsBefore + 2);
  LPoint* fresh = noStart->m_pStart;
  EXPECT_EQ(first.m_aPoints[pointsBefore], fresh);
  EXPECT_EQ(fresh->x, 0);
  EXPECT_EQ(fresh->y, 0);
  EXPECT_EQ(fresh->RefCount(), 1);
  // The foreign end point now belongs to the curve's layer alone.
  EXPECT_EQ(first.FindPtr(foreign), pointsBefore + 1);
  EXPECT_EQ(second.FindPtr(foreign), -1);
  EXPECT_EQ(foreign->m_pLayer, &first);
  EXPECT_EQ(foreignEnd->m_pEnd, foreign);
  // Both regions wear registered textures, the bare one a fresh one.
  EXPECT_GE(LLayer::FindPtr(lost), 0);
  ASSERT_NE(bare->m_pTexture, nullptr);
  EXPECT_GE(LLayer::FindPtr(bare->m_pTexture), 0);
  EXPECT_EQ(bare->m_pTexture->GetSize(), 1);  // one default dye
  EXPECT_EQ(CheckGraph({&first, &second}), "");

  // Everything is in order now: a second walk repairs nothing.
  messages.texts.clear();
  EXPECT_EQ(CheckSysDBValidate(), 1);
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
