// The index of places a layer save names its objects by: for every list
// shape (null entries counted or left out, pointers listed twice, the list
// read in place or copied) each pointer's place is the one a plain count
// gives, whether the lookup guesses right, wrong or beyond the end.
#include <quorl/persist/class_records_p.h>

#include <quorl/platform/LDB.h>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using quorl::detail::PointerIndex;

// The place of p as the stream counts it: the entries before its first
// mention, null entries among them only when they count.
LONG counted_place(const std::vector<int*>& entries, const int* p, PointerIndex::Nulls nulls) {
  LONG place = 0;
  for (const int* e : entries) {
    if (e == p) return place;
    if (e || nulls == PointerIndex::Nulls::kCounted) ++place;
  }
  return -1;
}

struct Shape {
  const char* name;
  int length;
  std::vector<int> nullsAt;
  std::vector<std::pair<int, int>> repeats;  // (at, entry listed again there)
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

class PointerIndexShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PointerIndexShapes, EveryPointerHasItsCountedPlace) {
  const Shape& shape = GetParam();
  std::vector<int> objects(static_cast<std::size_t>(shape.length) + 1);
  std::vector<int*> entries;
  for (int i = 0; i < shape.length; ++i) entries.push_back(&objects[static_cast<std::size_t>(i)]);
  for (const auto& [at, again] : shape.repeats)
    entries.insert(entries.begin() + at, entries[static_cast<std::size_t>(again)]);
  for (int at : shape.nullsAt) entries.insert(entries.begin() + at, nullptr);
  LDB<int> list;  // referencing, owning nothing
  for (int* e : entries) list.Add(e);
  int* stranger = &objects.back();

  for (auto nulls : {PointerIndex::Nulls::kCounted, PointerIndex::Nulls::kSkipped}) {
    for (auto listing : {PointerIndex::Listing::kKept, PointerIndex::Listing::kChanging}) {
      PointerIndex index;
      index.Build(list, nulls, listing);
      std::mt19937 rng(5);
      LONG guess = 0;
      for (int* e : entries) {
        // A null entry names nothing, whatever place it takes.
        const LONG expected = e ? counted_place(entries, e, nulls) : -1;
        EXPECT_EQ(index.Find(e), expected) << shape.name;
        // A guess at the place itself, and one that is any other place.
        LONG right = expected;
        EXPECT_EQ(index.Find(e, right), expected) << shape.name;
        guess = static_cast<LONG>(rng() % (entries.size() + 2));
        EXPECT_EQ(index.Find(e, guess), expected) << shape.name << " guessing " << guess;
        if (e) {
          EXPECT_EQ(guess, expected + 1) << shape.name;
          EXPECT_EQ(index.At(static_cast<std::size_t>(expected)), e) << shape.name;
        }
      }
      LONG any = 3;
      EXPECT_EQ(index.Find(stranger), -1) << shape.name;
      EXPECT_EQ(index.Find(stranger, any), -1) << shape.name;
      EXPECT_EQ(index.Find(nullptr, any), -1) << shape.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PointerIndexShapes,
    ::testing::Values(Shape{"empty", 0, {}, {}}, Shape{"distinct", 500, {}, {}},
                      Shape{"repeated early", 500, {}, {{40, 3}}},
                      Shape{"repeated last", 500, {}, {{500, 499}}},
                      Shape{"repeated at once", 500, {}, {{8, 7}}},
                      Shape{"null first", 500, {0}, {}},
                      Shape{"nulls, then a repeat", 500, {10, 300}, {{400, 20}}},
                      Shape{"repeat, then nulls", 500, {450, 451}, {{60, 59}, {70, 2}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(PointerIndex, PlacesAddedOneByOneAreTheOrderOfFirstUse) {
  // More than the index made room for at first: it grows as it goes.
  std::vector<int> objects(3000);
  PointerIndex index;
  index.Reserve(4);
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < objects.size(); ++i)
      EXPECT_EQ(index.Add(&objects[i]), static_cast<LONG>(i));
  ASSERT_EQ(index.Places(), objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(index.At(i), &objects[i]);
    EXPECT_EQ(index.Find(&objects[i]), static_cast<LONG>(i));
  }
}

}  // namespace
