#include "core/blocks/rotated_reflections.hpp"

#include <gtest/gtest.h>

#include "core/crystal/space_group_setup.hpp"

namespace ket {
namespace {

TEST(RotatedReflections, CentreDoublesTheOperatorsAndWeightsAreKept) {
  const SYMMETRY_DATA_TYPE saved = SymmetryData;
  SymmetryData.OperatorCount = 4;
  SymmetryData.Centrosymmetric = 1;
  RotReflCount = 5;
  int mode = 1;
  AllocRuotaRiflessi(mode);
  EXPECT_EQ(SymModelTerms.size(1), 8);
  EXPECT_EQ(SymModelTerms2.size(2), 2);
  EXPECT_EQ(SymModelTerms.size(3), 5);
  RotWeightPair(2, 5) = 0.75f;
  RotReflS2(5) = 0.1f;
  AllocRuotaRiflessi(mode);
  EXPECT_EQ(RotWeightPair(2, 5), 0.75f);
  EXPECT_EQ(RotReflS2(5), 0.0f);
  mode = 2;
  AllocRuotaRiflessi(mode);
  EXPECT_FALSE(RotReflFobs.allocated());
  SymmetryData = saved;
}

}  // namespace
}  // namespace ket
