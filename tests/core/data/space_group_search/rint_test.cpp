#include "core/data/space_group_search/rint.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {
namespace {

struct Reflection {
  int h, k, l;
  float f;
};

class RintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    SpaceGroupMode = 0;
  }
  // The working list as the search leaves it, on the given cell; run parameters saved.
  static void Load(const std::array<float, 6>& edges_angles, const std::vector<Reflection>& list) {
    CellRecord cell;
    for (int i = 1; i <= 6; ++i) cell(i) = edges_angles[static_cast<std::size_t>(i - 1)];
    SetCellFromRecord(cell);
    const int n = static_cast<int>(list.size());
    nreflDim = nrefl = n;
    int one = 1;
    AllocRiflessi(one);
    for (int i = 1; i <= 3; ++i) MaxIndex(i) = 0;
    for (int i = 1; i <= n; ++i) {
      const Reflection& r = list[static_cast<std::size_t>(i - 1)];
      MillerIndices(1, i) = r.h;
      MillerIndices(2, i) = r.k;
      MillerIndices(3, i) = r.l;
      Fobs(i) = r.f;
      SigmaFobs(i) = 1.0f;
      MaxIndex(1) = std::max(MaxIndex(1), std::abs(r.h));
      MaxIndex(2) = std::max(MaxIndex(2), std::abs(r.k));
      MaxIndex(3) = std::max(MaxIndex(3), std::abs(r.l));
    }
    SaveRunParameters();
  }

  // R-int of every Laue class of the cell's crystal system, value(q) = F.
  static int Run() {
    CrystalSystemFromCell(1, 0);
    const int system = CrystalSystemCode;
    int h = 0, k = 0, l = 0;
    SizeLaueIndexBox(h, k, l);
    IndexBox box;
    AllocateIndexBox(box, h, k, l);
    ReflectionStore store;
    store.allocate(rint_store::kWidth, nrefl);
    FillReflectionStore(store);
    for (int r = 1; r <= nrefl; ++r)
      for (int q = 1; q <= 5; ++q) store(rint_store::Value(q), r) = store(rint_store::kF, r);
    int n = nrefl;
    RintOfLaueClasses(store, box, n);
    CrystalSystemCode = system;
    return n;
  }

};

// A value that depends only on the key but looks random.
float ValueOf(int key) { return 10.0f + static_cast<float>((key * 7919) % 97); }

// Every index of a small sphere, F equal over the orbits of `orbit`.
template <class Orbit>
std::vector<Reflection> TetragonalData(Orbit orbit) {
  std::vector<Reflection> list;
  for (int h = -3; h <= 3; ++h)
    for (int k = -3; k <= 3; ++k)
      for (int l = -3; l <= 3; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        list.push_back({h, k, l, ValueOf(orbit(h, k, l))});
      }
  return list;
}

// Canonical key of an index under 4/m with Friedel's law (and optionally the further 4/mmm mirrors).
int Key4m(int h, int k, int l, bool mmm) {
  int best = -1;
  const std::array<std::array<int, 2>, 4> rot = {{{h, k}, {-k, h}, {-h, -k}, {k, -h}}};
  for (const auto& r : rot)
    for (int sl : {1, -1})
      for (int swap : {0, 1}) {
        if (swap && !mmm) continue;
        const int a = swap ? r[1] : r[0], b = swap ? r[0] : r[1];
        for (int s : {1, -1}) best = std::max(best, ((s * a + 8) * 17 + (s * b + 8)) * 17 + (s * sl * l + 8));
      }
  return best;
}

TEST_F(RintTest, FourOverMDataAgreeUnderFourOverMOnly) {
  Load({10, 10, 15, 90, 90, 90}, TetragonalData([](int h, int k, int l) { return Key4m(h, k, l, false); }));
  const int n = Run();
  EXPECT_EQ(CrystalSystemCode, 5);
  EXPECT_FLOAT_EQ(LaueRint(1), 0.0f);
  EXPECT_GT(LaueRint(2), 10.0f);
  // The class-1 representatives are the orbits of 4/m: 342 indices, Friedel pairs merged.
  std::set<int> orbits;
  for (int h = -3; h <= 3; ++h)
    for (int k = -3; k <= 3; ++k)
      for (int l = -3; l <= 3; ++l)
        if (h || k || l) orbits.insert(Key4m(h, k, l, false));
  EXPECT_EQ(n, static_cast<int>(orbits.size()));
  EXPECT_EQ(LaueIndependentCount(1), n);
  EXPECT_EQ(LaueSingleCount(1), 0);
  std::set<int> orbits_mmm;
  for (int h = -3; h <= 3; ++h)
    for (int k = -3; k <= 3; ++k)
      for (int l = -3; l <= 3; ++l)
        if (h || k || l) orbits_mmm.insert(Key4m(h, k, l, true));
  EXPECT_EQ(LaueIndependentCount(2), static_cast<int>(orbits_mmm.size()));
}

TEST_F(RintTest, FourOverMmmDataAgreeUnderBothClasses) {
  Load({10, 10, 15, 90, 90, 90}, TetragonalData([](int h, int k, int l) { return Key4m(h, k, l, true); }));
  Run();
  EXPECT_FLOAT_EQ(LaueRint(1), 0.0f);
  EXPECT_FLOAT_EQ(LaueRint(2), 0.0f);
}

TEST_F(RintTest, UniqueReflectionsGiveNoRint) {
  // One index per orbit (and F = 0 on one of them, which deposits 0 and is never counted).
  Load({10, 10, 15, 90, 90, 90}, {{1, 2, 3, 5.0f}, {2, 0, 1, 0.0f}, {3, 1, 1, 7.0f}, {1, 1, 2, 4.0f}});
  LaueClassProb(1) = 1.0f;
  Run();
  EXPECT_EQ(LaueRint(1), -99.0f);
  EXPECT_EQ(LaueClassProb(1), -99.0f);
  EXPECT_EQ(LaueSingleCount(1), 4);
  EXPECT_EQ(LaueIndependentCount(1), 4);
}

TEST_F(RintTest, MeasuredOrthorhombicDataAgreeWithAnIndependentMerge) {
  std::ifstream in(std::string(KET_TEST_DATA) + "/space_group_sh2185_subset.hkl");
  ASSERT_TRUE(in);
  std::vector<Reflection> list;
  std::string line;
  while (std::getline(in, line)) {
    const int h = std::stoi(line.substr(0, 4)), k = std::stoi(line.substr(4, 4)), l = std::stoi(line.substr(8, 4));
    const float i = std::stof(line.substr(12, 8));
    list.push_back({h, k, l, std::sqrt(std::max(i, 0.0f))});
  }
  ASSERT_EQ(list.size(), 407u);
  // Under m m m the orbit of (h, k, l) is fixed by (|h|, |k|, |l|).
  std::map<std::array<int, 3>, std::vector<double>> groups;
  for (const Reflection& r : list) groups[{std::abs(r.h), std::abs(r.k), std::abs(r.l)}].push_back(r.f);
  double sum_f = 0.0, sum_d = 0.0;
  int singles = 0;
  for (const auto& [key, values] : groups) {
    if (values.size() < 2) {
      ++singles;
      continue;
    }
    double mean = 0.0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    for (double v : values) {
      sum_f += v;
      sum_d += std::fabs(v - mean);
    }
  }
  Load({7.7192f, 11.0672f, 20.9366f, 90, 90, 90}, list);
  const int n = Run();
  EXPECT_EQ(CrystalSystemCode, 4);
  EXPECT_EQ(n, static_cast<int>(groups.size()));
  EXPECT_EQ(LaueSingleCount(1), singles);
  EXPECT_NEAR(LaueRint(1), 100.0 * sum_d / sum_f, 1e-3);
  EXPECT_LT(LaueRint(1), 15.0f);
}

TEST_F(RintTest, SortKeepsRowsWholeAndOrdersByTheField) {
  ReflectionStore store;
  store.allocate(rint_store::kWidth, 5);
  const std::array<double, 5> keys = {3, 9, 1, 9, 5};
  for (int r = 1; r <= 5; ++r) {
    store(rint_store::Key(1), r) = keys[static_cast<std::size_t>(r - 1)];
    store(rint_store::kF, r) = 10.0 * keys[static_cast<std::size_t>(r - 1)];
  }
  SortReflectionStore(store, 5, rint_store::Key(1));
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(store(rint_store::kF, r), 10.0 * store(rint_store::Key(1), r));
  for (int r = 1; r < 5; ++r) EXPECT_GE(store(rint_store::Key(1), r), store(rint_store::Key(1), r + 1));
  SortStoreRows(store, 5, rint_store::kF, false);
  EXPECT_EQ(store(rint_store::kF, 1), 10.0);
  EXPECT_EQ(store(rint_store::kF, 5), 90.0);
}

}  // namespace
}  // namespace ket
