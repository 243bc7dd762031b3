// Textures: the dye list, registration in LLayer::DBTexture, sharing by
// regions, copying and drawing.
#include "region_fixture.h"

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LyRgnPtMapForm.h>

#include <support/gdi_canvas.h>

#include <gtest/gtest.h>

namespace {

// The cast is unchecked: the caller has to know that slot i holds an LDye.
LDye* dye(LTexture* t, int i) { return static_cast<LDye*>(t->GetAt(i)); }

TEST(LTexture, NewTextureHasOneDefaultDyeAndIsRegisteredLast) {
  LTexture* t = new LTexture(nullptr);
  ASSERT_GT(LLayer::DBTexture.GetSize(), 0);
  EXPECT_EQ(LLayer::DBTexture[LLayer::DBTexture.GetSize() - 1], t);
  ASSERT_EQ(t->GetSize(), 1);
  const LDye defaults;
  EXPECT_EQ(dye(t, 0)->m_nFillMode, defaults.m_nFillMode);
  EXPECT_EQ(dye(t, 0)->m_crColor, defaults.m_crColor);
  EXPECT_EQ(t->m_nSpecular, 0);
  EXPECT_EQ(t->m_nShininess, 0);
  EXPECT_TRUE(t->m_strName.IsEmpty());
  EXPECT_EQ(t->m_aRgns.GetSize(), 0);
  delete t;
  // The deleted pointer serves only as a search key here, as in the later tests that look for
  // textures already gone.
  EXPECT_EQ(LLayer::DBTexture.Find(t), -1);
}

// The link runs both ways, and both ends have to agree: the region points to its texture, and the
// texture lists the region among its wearers.
TEST(LTexture, RegionIsBornWithItsOwnTexture) {
  LRgn r(nullptr, 1);
  ASSERT_NE(r.m_pTexture, nullptr);
  EXPECT_EQ(r.m_pTexture->m_aRgns.GetSize(), 1);
  EXPECT_EQ(r.m_pTexture->m_aRgns[0], &r);
  EXPECT_GE(LLayer::DBTexture.Find(r.m_pTexture), 0);
}

// Kinds 2 and 4 change both mode and colour of the first dye, kind 8 changes the mode alone, and
// kinds 1 and 16 leave the dye as constructed. Comparing with a default LDye keeps the table valid
// if those defaults change.
TEST(LTexture, RegionKindSetsTheFirstDye) {
  const LDye defaults;
  const struct {
    DWORD type;
    int mode;
    COLORREF color;
  } cases[] = {{1, defaults.m_nFillMode, defaults.m_crColor},
               {2, 4, 0},
               {4, 4, 0},
               {8, 2, defaults.m_crColor},
               {16, defaults.m_nFillMode, defaults.m_crColor}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.type);
    LRgn r(nullptr, k.type);
    EXPECT_EQ(dye(r.m_pTexture, 0)->m_nFillMode, k.mode);
    EXPECT_EQ(dye(r.m_pTexture, 0)->m_crColor, k.color);
  }
}

// The list of wearers works as a reference count. Two regions add two textures to the registry;
// moving the second region to the shared one drops its own, leaving registered + 1, and the count
// returns to its start when the last wearer goes.
TEST(LTexture, DeletingTheLastRegionDeletesTheTexture) {
  const int registered = LLayer::DBTexture.GetSize();
  auto* first = new LRgn(nullptr, 1);
  auto* second = new LRgn(nullptr, 1);
  LTexture* shared = first->m_pTexture;
  LTexture* orphan = second->m_pTexture;
  second->SetTexture(shared);
  EXPECT_EQ(LLayer::DBTexture.Find(orphan), -1) << "the texture no region wears is gone";
  EXPECT_EQ(shared->m_aRgns.GetSize(), 2);
  EXPECT_EQ(LLayer::DBTexture.GetSize(), registered + 1);
  delete first;
  EXPECT_GE(LLayer::DBTexture.Find(shared), 0) << "still worn by the second region";
  EXPECT_EQ(shared->m_aRgns.GetSize(), 1);
  delete second;
  EXPECT_EQ(LLayer::DBTexture.Find(shared), -1);
  EXPECT_EQ(LLayer::DBTexture.GetSize(), registered);
}

TEST(LTexture, NewTextureForARegionReplacesItsOrphanedTexture) {
  LRgn r(nullptr, 1);
  LTexture* old = r.m_pTexture;
  // Passing a region to the constructor puts the texture on it at once, without a SetTexture call.
  // The texture has to come from new, because the region deletes it when its last wearer goes out
  // of scope.
  auto* fresh = new LTexture(&r);
  EXPECT_EQ(r.m_pTexture, fresh);
  EXPECT_EQ(LLayer::DBTexture.Find(old), -1);
  EXPECT_EQ(fresh->m_aRgns.GetSize(), 1);
  r.SetTexture(fresh);  // already worn: nothing changes
  EXPECT_EQ(fresh->m_aRgns.GetSize(), 1);
}

TEST(LTexture, SetTextureRegistersATextureMissingFromTheRegistry) {
  LRgn r(nullptr, 1);
  auto* t = new LTexture(nullptr);
  // Remove takes the texture off the registry without destroying it, so t is still valid for
  // SetTexture, which has to enter it again as well as link it to the region.
  LLayer::DBTexture.Remove(t);
  r.SetTexture(t);
  EXPECT_GE(LLayer::DBTexture.Find(t), 0);
  EXPECT_EQ(t->m_aRgns.Find(&r), 0);
}

// A texture that is deleted while worn has to clear the pointer in its region; otherwise the
// region's destructor would release the same texture a second time. The second half takes the
// other route: setting null releases the region's own texture, which had no other wearer.
TEST(LTexture, RegionLetsGoOfATextureDeletedUnderIt) {
  auto* r = new LRgn(nullptr, 1);
  delete r->m_pTexture;  // the host deletes a texture still worn
  EXPECT_EQ(r->m_pTexture, nullptr);
  delete r;  // and the region's destructor finds nothing to release

  LRgn bare(nullptr, 1);
  LTexture* own = bare.m_pTexture;
  bare.SetTexture(nullptr);
  EXPECT_EQ(bare.m_pTexture, nullptr);
  EXPECT_EQ(LLayer::DBTexture.Find(own), -1);
}

// The index is unsigned, so "not found" is 0xFFFFFFFF, the value of -1. Null gets no special
// treatment: it is not found until a null entry has been added, and then it has that entry's
// index, 2.
TEST(LTexture, DyeIndex) {
  LTexture t(nullptr);
  auto* second = new LDye();
  t.Add(second);
  EXPECT_EQ(t.GetDyeIndex(dye(&t, 0)), 0u);
  EXPECT_EQ(t.GetDyeIndex(second), 1u);
  EXPECT_EQ(t.GetDyeIndex(nullptr), 0xFFFFFFFFu);
  LDye stranger;
  EXPECT_EQ(t.GetDyeIndex(&stranger), 0xFFFFFFFFu);
  t.Add(nullptr);
  EXPECT_EQ(t.GetDyeIndex(nullptr), 2u);
}

// Assignment replaces the dye list and does not append to it: the receiver's one default dye gives
// way to the three copies, so the size is 3 and not 4. Name and specular value are left as the
// receiver had them.
TEST(LTexture, AssignmentMakesIndependentCopiesOfTheDyes) {
  auto* source = new LTexture(nullptr);
  source->Add(new LDye());
  source->Add(new LDye());
  for (int i = 0; i < 3; ++i) dye(source, i)->m_crColor = RGB(10 * i, 20, 30);
  LTexture receiver(nullptr);
  receiver.m_strName = "linen";
  receiver.m_nSpecular = 40;
  receiver = *source;
  ASSERT_EQ(receiver.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(dye(&receiver, i), dye(source, i));
  // Deleting the source before reading the colours shows that the receiver holds dyes of its own
  // and not pointers into the source.
  delete source;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dye(&receiver, i)->m_crColor, RGB(10 * i, 20, 30));
  EXPECT_EQ(receiver.m_strName, "linen");
  EXPECT_EQ(receiver.m_nSpecular, 40);
  const LTexture& same = receiver;
  // If assignment emptied the list before reading the source, assigning a texture to itself would
  // end with no dyes.
  receiver = same;
  EXPECT_EQ(receiver.GetSize(), 3) << "assigning a texture to itself keeps its dyes";
}

// The copy constructor starts from an empty list, so there is one dye and not a default dye plus
// the copied one. The wearers stay with the original, since the region still points there, and the
// name is not carried over.
TEST(LTexture, CopyIsRegisteredWithCopiedDyesAndNoRegion) {
  LRgn r(nullptr, 1);
  LTexture* original = r.m_pTexture;
  original->m_strName = "satin";
  dye(original, 0)->m_crColor = RGB(1, 2, 3);
  LTexture copy(*original);
  EXPECT_GE(LLayer::DBTexture.Find(&copy), 0);
  EXPECT_EQ(copy.m_aRgns.GetSize(), 0);
  EXPECT_TRUE(copy.m_strName.IsEmpty());
  ASSERT_EQ(copy.GetSize(), 1);
  EXPECT_NE(dye(&copy, 0), dye(original, 0));
  EXPECT_EQ(dye(&copy, 0)->m_crColor, RGB(1, 2, 3));
}

TEST(LTexture, DrawSelStateOutlinesEveryRegionWearingIt) {
  Drawing d;
  LRgn* left = d.PolygonRegion({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
  LRgn* right = d.PolygonRegion({{20, 2}, {30, 2}, {30, 12}, {20, 12}});
  right->SetTexture(left->m_pTexture);
  Canvas canvas(40, 16);
  // The single call goes through the texture's own list of regions, so the right polygon is
  // outlined too, although only the left region is named here.
  left->m_pTexture->DrawSelState(CDC::FromHandle(canvas.dc()));
  int leftChanged = 0, rightChanged = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x)
      if (canvas.At(x, y) != RGB(255, 255, 255)) ++(x < 16 ? leftChanged : rightChanged);
  EXPECT_GT(leftChanged, 0);
  EXPECT_GT(rightChanged, 0);

  Canvas untouched(40, 16);
  // With no region in its list there is nothing to outline, and the canvas has to stay entirely
  // white.
  LTexture unused(nullptr);
  unused.DrawSelState(CDC::FromHandle(untouched.dc()));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(untouched.At(x, y), RGB(255, 255, 255));
}

TEST(LTexture, DrawDelegatesToEveryDyeInOrder) {
  LTexture t(nullptr);
  // The texture already holds its default dye at index 0, so this one becomes index 1 and is
  // painted last.
  t.Add(new LDye());
  dye(&t, 0)->m_crColor = RGB(200, 0, 0);
  dye(&t, 1)->m_crColor = RGB(0, 0, 200);
  Canvas canvas(40, 40);
  LyRgnPtMapForm form{1.0, 0, 0};
  CPoint origin(0, 0);
  RECT rect{10, 10, 20, 20};
  t.Draw(CDC::FromHandle(canvas.dc()), 0, &rect, &form, origin);
  // Each plain dye widens the rectangle by 5 and fills it, in list order:
  // the rectangle grows twice and the last dye's colour is on top.
  EXPECT_EQ(canvas.At(15, 15), RGB(0, 0, 200));
  // The caller's rectangle is changed in place: 10 to 20 becomes 5 to 25 after the first dye and 0
  // to 30 after the second.
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 30);
  // DrawEx needs a new rectangle because Draw has already widened the first one. Reaching 0 again
  // takes both dyes, as one alone would stop at 5.
  RECT again{10, 10, 20, 20};
  t.DrawEx(CDC::FromHandle(canvas.dc()), 0, &again, &form, origin);
  EXPECT_EQ(again.left, 0);
}

}  // namespace
