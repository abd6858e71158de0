#include "core/base/run_state_reset.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/arrays.hpp"

namespace ket {
namespace {

// Variables of every kind a block holds, with the table that remembers their definitions.
int Counter = 7;
std::string Text = "start";
std::vector<int> List;
char Field[4] = "ab";
Array<float, 2> Grid;
FixedArray<int, 3> Triple{1, 2, 3};
const StartValue kStart[] = {Counter, Text, List, Field, Grid, Triple};

TEST(StartValue, EveryKindOfVariableGoesBackToItsDefinition) {
  Counter = 1;
  Text = "changed";
  List.assign(1000, 5);
  std::strcpy(Field, "xyz");
  Grid.allocate(10, 10);
  Triple(2) = 9;
  RestoreStartValues(kStart);
  EXPECT_EQ(Counter, 7);
  EXPECT_EQ(Text, "start");
  EXPECT_TRUE(List.empty());
  EXPECT_EQ(List.capacity(), 0u);  // the storage is given back, not kept behind an empty list
  EXPECT_STREQ(Field, "ab");
  EXPECT_FALSE(Grid.allocated());
  EXPECT_EQ(Grid.size(1), 0);
  EXPECT_EQ(Triple, (FixedArray<int, 3>{1, 2, 3}));
}

TEST(StartValue, TheStartStaysTheDefinitionAfterEveryRestore) {
  for (int value : {1, 2}) {
    Counter = value;
    Text += "x";
    RestoreStartValues(kStart);
    EXPECT_EQ(Counter, 7);
    EXPECT_EQ(Text, "start");
  }
}

}  // namespace
}  // namespace ket
