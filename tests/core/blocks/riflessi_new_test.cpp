#include "core/blocks/riflessi_new.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket {
namespace {

class StoredList : public ::testing::Test {
 protected:
  static void Allocate() {
    int mode = 1;
    AllocRiflessiNew(mode);
  }
  static void Release() {
    int mode = 2;
    AllocRiflessiNew(mode);
  }
};

TEST_F(StoredList, GroupsFollowTheSwitches) {
  nreflDim = 6;
  DerivativeCount = 2;
  Allocate();
  EXPECT_EQ(StoredHkl.size(2), 6);
  EXPECT_FALSE(AnomSpare1.allocated());
  EXPECT_FALSE(StoredDerivF.allocated());
  Release();

  DataKind = 1;  // anomalous: A and B, never C
  Allocate();
  EXPECT_EQ(AnomSpare4.size(), 6);
  EXPECT_FALSE(StoredDerivF.allocated());
  Release();

  DataKind = 0;  // twinned native: A and C
  TwinData = 1;
  Allocate();
  EXPECT_FALSE(AnomSpare1.allocated());
  EXPECT_EQ(StoredDerivThird.size(2), 2);
  EXPECT_EQ(DerivSpareVec3.size(), 6);
}

TEST_F(StoredList, SecondAllocationKeepsTheBlockAndClearsIt) {
  nreflDim = 3;
  Allocate();
  StoredF(3) = 12.0f;
  StoredHkl(1, 2) = -4;
  Allocate();
  EXPECT_EQ(StoredF.size(), 3);
  EXPECT_EQ(StoredF(3), 0.0f);
  EXPECT_EQ(StoredHkl(1, 2), 0);

  nreflDim = 0;  // an empty set still gives existing arrays
  Allocate();
  EXPECT_TRUE(StoredClass.allocated());
  EXPECT_EQ(StoredClass.size(), 0);
}

TEST_F(StoredList, SwitchChangesBetweenCallsNeverStopTheRun) {
  // An anomalous run, then a native one, then an anomalous one again, in one session.
  nreflDim = 4;
  DataKind = 1;
  Allocate();
  DataKind = 0;
  Release();  // frees group B although the switch no longer selects it
  EXPECT_FALSE(AnomSpare1.allocated());
  Allocate();
  DataKind = 1;
  Allocate();
  EXPECT_EQ(AnomSpare5.size(), 4);

  // Derivative data allocated, switches changed before the release: nothing is left behind.
  DataKind = 2;
  DerivativeCount = 1;
  Allocate();
  DataKind = 0;
  Release();
  Release();
  EXPECT_FALSE(StoredDerivF.allocated());
  EXPECT_FALSE(StoredHkl.allocated());

  // A group no longer selected at an allocation does not stay with stale extents.
  DataKind = 2;
  Allocate();
  DataKind = 0;
  nreflDim = 8;
  Allocate();
  EXPECT_EQ(StoredF.size(), 8);
  EXPECT_FALSE(StoredDerivSigmaF.allocated());
  EXPECT_FALSE(AnomSpare2.allocated());
}

class ScatteringTable : public ::testing::Test {
 protected:
  void SetUp() override {
    SpeciesCount = 2;
    for (int k = 1; k <= 2; ++k) {
      SpeciesAtomicNumber(k) = 6 * k;
      SpeciesC(k) = 0.5f * k;
      for (int i = 1; i <= 4; ++i) {
        SpeciesA(i, k) = static_cast<float>(i * k);
        SpeciesB(i, k) = 10.0f * i;
      }
    }
    SetWorkingList({0.01f, 0.05f, 0.2f});
  }
  static void SetWorkingList(const std::vector<float>& s2) {
    ReflectionS2.allocate(static_cast<long>(s2.size()) + 2);  // a list larger than its working part
    for (std::size_t j = 0; j < s2.size(); ++j) ReflectionS2(static_cast<long>(j) + 1) = s2[j];
    nrefl = static_cast<int>(s2.size());
  }
  static void ExpectTableMatchesTheWorkingList() {
    ASSERT_EQ(ScatteringFactorTable.size(1), SpeciesCount);
    ASSERT_EQ(ScatteringFactorTable.size(2), nrefl);
    for (int j = 1; j <= nrefl; ++j) {
      for (int t = 1; t <= SpeciesCount; ++t) {
        EXPECT_EQ(ScatteringFactorTable(t, j), ScatteringFactorAtS2(t, ReflectionS2(j))) << t << "," << j;
      }
    }
  }
};

TEST_F(ScatteringTable, HoldsTheFactorOfEverySpeciesAtEveryWorkingReflection) {
  BuildScatteringFactorTable();
  ExpectTableMatchesTheWorkingList();
  // Built from f = sum a exp(-b s2) + c.
  const float expected = 0.5f + 1.0f * std::exp(-0.1f) + 2.0f * std::exp(-0.2f) + 3.0f * std::exp(-0.3f) +
                         4.0f * std::exp(-0.4f);
  EXPECT_NEAR(ScatteringFactorTable(1, 1), expected, 1e-5f);
}

TEST_F(ScatteringTable, IsRebuiltWhenTheWorkingListOrTheSpeciesChange) {
  BuildScatteringFactorTable();
  const float before = ScatteringFactorTable(2, 2);

  BuildScatteringFactorTable();  // nothing changed: the table stays
  EXPECT_EQ(ScatteringFactorTable(2, 2), before);

  SetWorkingList({0.3f, 0.01f, 0.02f, 0.04f, 0.08f});  // a new, larger working list
  BuildScatteringFactorTable();
  ExpectTableMatchesTheWorkingList();

  ReflectionS2(2) = 0.5f;  // the same count, reordered or changed values
  BuildScatteringFactorTable();
  ExpectTableMatchesTheWorkingList();

  SpeciesCount = 1;  // a new cell content
  SpeciesA(1, 1) = 9.0f;
  BuildScatteringFactorTable();
  ExpectTableMatchesTheWorkingList();
}

}  // namespace
}  // namespace ket
