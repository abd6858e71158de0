#include "core/model/molecules/model_lists.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "core/model/molecules/molecules_uncalled.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

// A model told apart by its first score: n atoms whose x is the score, one bond, one image per atom.
ModelRecord Model(float score, int n = 1) {
  ModelRecord m;
  ResizeAtomArray(m.atoms, n);
  for (int i = 1; i <= n; ++i) m.atoms(i).xyz[0] = score;
  ResizeBondArray(m.bonds, 1);
  m.bonds(1).atom1 = 1;
  m.bonds(1).distance = score;
  ResetImageList(m.images, n);
  m.scores(1) = score;
  return m;
}

ModelList List(std::initializer_list<float> scores) {
  ModelList list;
  ResizeModelList(list, static_cast<int>(scores.size()));
  int i = 0;
  for (float s : scores) list(++i) = Model(s);
  return list;
}

std::vector<float> FirstScores(const ModelList& list) {
  std::vector<float> s;
  for (int i = 1; i <= ModelCount(list); ++i) s.push_back(list(i).scores(1));
  return s;
}

bool IsDefault(const ModelRecord& m) {
  return !m.atoms.allocated() && !m.bonds.allocated() && !m.images.allocated() &&
         m.scores == FixedArray<float, kModelScoreCount>{};
}

TEST(ModelListTest, ResizeKeepsLeadingModelsWithTheirArrays) {
  ModelList list = List({1.0f, 2.0f, 3.0f});
  ResizeModelList(list, 5);
  ASSERT_EQ(ModelCount(list), 5);
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f, 0.0f}), FirstScores(list));
  EXPECT_EQ(list(3).atoms(1).xyz[0], 3.0f);
  EXPECT_EQ(list(3).bonds(1).distance, 3.0f);
  EXPECT_EQ(ImageCount(list(3).images), 1);
  EXPECT_TRUE(IsDefault(list(4)) && IsDefault(list(5)));

  ResizeModelListKeep(list, 2);
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f}), FirstScores(list));
  ResizeModelList(list, 2);
  EXPECT_EQ(list(2).atoms(1).xyz[0], 2.0f);
}

TEST(ModelListTest, ResizeWithoutKeepNegativeAndZero) {
  struct Case {
    int n;
    std::optional<bool> keep;
    bool allocated;
    int count;
    bool fresh;  // every entry default
  };
  for (const Case& c : {Case{3, true, true, 3, false}, Case{3, false, true, 3, true}, Case{4, false, true, 4, true},
                        Case{-2, true, true, 0, true}, Case{0, true, false, 0, true}}) {
    ModelList list = List({1.0f, 2.0f, 3.0f});
    ResizeModelList(list, c.n, c.keep);
    EXPECT_EQ(list.allocated(), c.allocated) << c.n;
    EXPECT_EQ(ModelCount(list), c.count) << c.n;
    if (c.count > 0) {
      EXPECT_EQ(IsDefault(list(1)), c.fresh) << c.n;
    }
  }
  ModelList none;
  ResizeModelList(none, 2, false);
  EXPECT_EQ(ModelCount(none), 2);
}

TEST(ModelListTest, SortAscendingDescendingAndZeroSecondKeyLast) {
  struct Case {
    int key;
    std::optional<int> key2;
    std::vector<float> expected;
  };
  // Entries 1..4 have scores(1) = 3, 1, 2, 0.5; entries 2 and 4 have no second score.
  const std::vector<Case> cases = {
      {1, std::nullopt, {0.5f, 1.0f, 2.0f, 3.0f}},
      {-1, std::nullopt, {3.0f, 2.0f, 1.0f, 0.5f}},
      {1, 2, {2.0f, 3.0f, 1.0f, 0.5f}},
      {-1, 2, {0.5f, 1.0f, 3.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    ModelList list = List({3.0f, 1.0f, 2.0f, 0.5f});
    list(1).scores(2) = 7.0f;
    list(3).scores(2) = 8.0f;
    SortModelList(list, c.key, c.key2);
    EXPECT_EQ(FirstScores(list), c.expected) << c.key << " " << c.key2.value_or(0);
    EXPECT_EQ(list(1).atoms(1).xyz[0], c.expected[0]);  // the whole entry moved
  }
  ModelList empty;
  SortModelList(empty, 1);
  EXPECT_FALSE(empty.allocated());
}

TEST(ModelListTest, OfferReplacesTheWorstOnlyWhenStrictlyBetter) {
  ModelList list = List({2.0f, 5.0f, 3.0f, 5.0f});
  AtomArray atoms;
  ResizeAtomArray(atoms, 2);
  atoms(1).xyz[0] = 4.0f;
  int pos = -1;
  const float same[2] = {5.0f, 9.0f};
  OfferModel(list, &atoms, same, 1, pos);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ((std::vector<float>{2.0f, 5.0f, 3.0f, 5.0f}), FirstScores(list));

  const float better[2] = {4.0f, 9.0f};
  OfferModel(list, &atoms, better, 1, pos);
  EXPECT_EQ(pos, 2);  // the first of the two worst
  EXPECT_EQ((std::vector<float>{2.0f, 4.0f, 3.0f, 5.0f}), FirstScores(list));
  EXPECT_EQ(list(2).scores(2), 9.0f);
  EXPECT_EQ(AtomCount(list(2).atoms), 2);
  EXPECT_EQ(list(2).bonds(1).distance, 5.0f);  // no bonds offered: the old ones stay
  EXPECT_EQ(ImageCount(list(2).images), 1);    // and so do the images

  ModelList empty;
  pos = -1;
  OfferModel(empty, &atoms, better, 1, pos);
  EXPECT_EQ(pos, -1);
}

TEST(ModelListTest, BestModelIsTheFirstOfEqualMinima) {
  ModelList list = List({3.0f, 1.0f, 2.0f, 1.0f});
  list(4).atoms(1).xyz[1] = 9.0f;
  AtomArray atoms;
  ResizeAtomArray(atoms, 7);
  BondList bonds;
  float scores[3] = {};
  GetBestModel(list, 1, atoms, scores, &bonds);
  EXPECT_EQ(BestModelIndex, 2);
  EXPECT_EQ(AtomCount(atoms), 1);
  EXPECT_EQ(atoms(1).xyz[1], 0.0f);
  EXPECT_EQ(BondCount(bonds), 1);
  EXPECT_EQ(scores[0], 1.0f);
}

TEST(ModelListTest, AppendCopyDropAndFind) {
  ModelList list = List({1.0f, 2.0f});
  const ModelList other = List({3.0f, 4.0f, 5.0f});
  for (std::optional<int> n : {std::optional<int>(0), std::optional<int>(-1)}) {
    AppendModels(list, other, n);
    EXPECT_EQ(ModelCount(list), 2);
  }
  AppendModels(list, ModelList{});
  EXPECT_EQ(ModelCount(list), 2);
  AppendModels(list, other, 2);
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}), FirstScores(list));
  AppendModels(list, list);
  EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f, 1.0f, 2.0f, 3.0f, 4.0f}), FirstScores(list));

  ModelList copy;
  CopyModelList(list, copy);
  copy(1).atoms(1).xyz[0] = 99.0f;  // a deep copy: the original keeps its atoms
  EXPECT_EQ(list(1).atoms(1).xyz[0], 1.0f);
  CopyModelList(ModelList{}, copy);
  EXPECT_FALSE(copy.allocated());

  DropLeadingModels(list, 3);
  EXPECT_EQ((std::vector<float>{4.0f, 1.0f, 2.0f, 3.0f, 4.0f, 2.0f, 3.0f, 4.0f}), FirstScores(list));
  DropLeadingModels(list, 8);
  EXPECT_EQ(FirstScores(list)[0], 4.0f);

  ModelList kinds = List({1.0f, 2.0f, 3.0f});
  kinds(2).scores(9) = 2.0f;
  kinds(3).scores(9) = 2.0f;
  EXPECT_EQ(FindModelByScore(kinds, 100, 9, 2), 2);
  EXPECT_EQ(FindModelByScore(kinds, 1, 9, 2), 0);
  EXPECT_EQ(FindModelByScore(kinds, 100, 9, 3), 0);
}

TEST(ModelListTest, EntriesTakeAndGiveOnlyTheirFirstTenScores) {
  ModelRecord m = Model(1.0f);
  m.scores(4) = 4.0f;
  const std::vector<float> twelve(12, 6.0f);
  SetModelEntry(m, nullptr, nullptr, std::vector<float>{7.0f, 8.0f});
  EXPECT_EQ(m.scores(1), 7.0f);
  EXPECT_EQ(m.scores(4), 4.0f);
  SetModelEntry(m, nullptr, nullptr, twelve);
  EXPECT_EQ(m.scores(10), 6.0f);
  std::vector<float> out(12, -1.0f);
  ImageList images;
  GetModelEntry(m, nullptr, nullptr, out, &images);
  EXPECT_EQ(out[9], 6.0f);
  EXPECT_EQ(out[10], -1.0f);
  EXPECT_EQ(ImageCount(images), 1);

  CopyModelEntry(m, m);
  EXPECT_EQ(AtomCount(m.atoms), 1);
}

TEST(ModelListTest, UncalledListHelpers) {
  ModelList list;
  AppendModel(list, nullptr, std::vector<float>{2.0f});
  AppendModel(list, nullptr, std::vector<float>{5.0f});
  int n = 0;
  EXPECT_FLOAT_EQ(MeanModelScore(list, 1, n), 3.5f);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(list(2).images.allocated());
  AllocateModelList(list, 2);
  EXPECT_EQ(list(2).scores(1), 5.0f);
  AllocateModelList(list, 3);
  EXPECT_TRUE(IsDefault(list(1)));
  AllocateModelList(list, 0);
  EXPECT_FALSE(list.allocated());
}

TEST(ModelListTest, ScoreTableColumns) {
  ModelList list = List({12.75f, -3.0f});
  list(1).scores(2) = 0.5f;
  list(1).scores(3) = 1234.56789f;
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  const int intcols[] = {1};
  PrintModelScores(list, 3, intcols);
  PrintModelScores(list, 1, {}, "Trial ");
  EXPECT_EQ(listing.Text(),
            "             12       0.5000    1234.5679\n"
            "             -3       0.0000       0.0000\n"
            "  Trial        12.7500\n"
            "  Trial        -3.0000\n");
}

}  // namespace
}  // namespace ket
