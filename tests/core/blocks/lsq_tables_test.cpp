#include "core/blocks/lsq_tables.hpp"

#include <gtest/gtest.h>

#include "core/blocks/atomi.hpp"

namespace ket {
namespace {

TEST(LsqParameterTables, NoOwnersLeavesOneOwnerStart) {
  LsqOwnerCount = 0;
  AtomCapacity = 4;
  int mode = 1;
  AllocLsqStuff(mode);
  EXPECT_EQ(LsqParamTableA.size(1), 15);
  EXPECT_EQ(LsqParamTableA.size(2), 0);
  EXPECT_EQ(LsqParamLinks.size(), 0);
  EXPECT_EQ(LsqOwnerStart.size(), 1);
  EXPECT_EQ(LsqAtomTable.size(2), 4);
  mode = 2;
  AllocLsqStuff(mode);
  EXPECT_FALSE(LsqAtomTable.allocated());
  AtomCapacity = 0;
}

}  // namespace
}  // namespace ket
