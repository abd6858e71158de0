#include "core/blocks/anomalous_arrays.hpp"

#include <gtest/gtest.h>

#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"

namespace ket {
namespace {

TEST(AnomalousArrays, PairArraysHoldHalfTheReflections) {
  nrefl = 7;
  WavelengthCount = 1;
  int mode = 1;
  AllocMAD(mode);
  EXPECT_EQ(MadEPlus.size(1), 3);
  EXPECT_EQ(MadEPlus.size(2), 1);
  EXPECT_EQ(MadPairCode.size(), 3);
  EXPECT_EQ(MadPairIndex.size(1), 7);
  EXPECT_EQ(MadTable.size(2), 20);
  MadTable(7, 20) = 2.0f;
  AllocMAD(mode);
  EXPECT_EQ(MadTable(7, 20), 0.0f);
  mode = 2;
  AllocMAD(mode);
  EXPECT_FALSE(MadTable.allocated());
  nrefl = 0;
  WavelengthCount = 0;
}

}  // namespace
}  // namespace ket
