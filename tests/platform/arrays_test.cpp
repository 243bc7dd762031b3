// The class library's arrays: growth, insertion, removal, typed access.
#include <quorl/platform/CArray.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/CStringArray.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the arrays by index and size: adding returns the new element's index, inserting moves
// later elements up, and growing fills the gap with zeros. Int arrays are copied into a vector so
// that a whole sequence compares at once. Some tests use an array, or one of its own elements, as
// the source of a change to it.
std::vector<int> contents(const CArray<int, int>& a) {
  std::vector<int> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

TEST(CArray, AddInsertRemove) {
  CArray<int, int> a;
  EXPECT_EQ(a.Add(1), 0);
  EXPECT_EQ(a.Add(3), 1);
  a.InsertAt(1, 2);
  // Index, value, count: two zeros go in at the front.
  a.InsertAt(0, 0, 2);
  EXPECT_EQ(contents(a), (std::vector<int>{0, 0, 1, 2, 3}));
  a.RemoveAt(0, 2);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.GetUpperBound(), 2);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(CArray, GrowingZeroFillsAndInsertBeyondEndGrows) {
  CArray<double, double> a;
  a.SetSize(3);
  EXPECT_EQ(a[2], 0.0);
  a.SetAtGrow(5, 1.5);
  EXPECT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a[4], 0.0);
  EXPECT_EQ(a[5], 1.5);
  // Index 8 lies past the six elements, so 6 and 7 are filled with zeros.
  a.InsertAt(8, 2.5);
  EXPECT_EQ(a.GetSize(), 9);
  EXPECT_EQ(a[7], 0.0);
  a.SetSize(-4);
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArray, InsertAnArrayIntoItself) {
  CArray<int, int> a;
  a.Add(1);
  a.Add(2);
  // The inserted values are those from before the call: 1, then 1 2, then the old 2.
  a.InsertAt(1, &a);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 1, 2, 2}));
  CArray<int, int> b;
  b.Copy(a);
  // Append returns the index of the first element it added, which is the old size.
  EXPECT_EQ(b.Append(a), 4);
  EXPECT_EQ(b.GetSize(), 8);
}

struct Item {
  int id;
};

TEST(CTypedPtrArray, TypedAccessOverUntypedSlots) {
  CTypedPtrArray<CPtrArray, Item*> items;
  Item a{1}, b{2}, c{3};
  items.Add(&a);
  items.Add(&c);
  items.InsertAt(1, &b);
  ASSERT_EQ(items.GetSize(), 3);
  EXPECT_EQ(items[1]->id, 2);
  items[2] = &a;  // writes through the typed reference
  EXPECT_EQ(items.GetAt(2), &a);
  CPtrArray& untyped = items;
  EXPECT_EQ(untyped.GetAt(0), static_cast<void*>(&a));
  EXPECT_EQ(items.GetData()[1], &b);
}

TEST(CStringArray, HoldsCopies) {
  CStringArray names;
  CString waist("waist");
  names.Add(waist);
  names.Add("hip");
  waist = "changed";
  EXPECT_EQ(names[0], "waist");
  names.InsertAt(1, CString("chest"));
  EXPECT_EQ(names.GetAt(1), "chest");
  EXPECT_EQ(names.GetAt(2), "hip");
}

}  // namespace

namespace {

TEST(CArray, GrowingFromAnElementOfItself) {
  CArray<std::string, const std::string&> a;
  a.Add(std::string(40, 'x'));  // long enough to live on the heap
  // a[0] refers into the storage that growing may replace, so its value has to survive the move.
  a.SetAtGrow(100, a[0]);
  EXPECT_EQ(a[100], std::string(40, 'x'));
  a.InsertAt(300, a[100]);
  EXPECT_EQ(a[300], std::string(40, 'x'));
}

}  // namespace
