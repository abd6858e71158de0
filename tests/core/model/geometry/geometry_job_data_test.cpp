#include "core/model/geometry/geometry_job_data.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/blocks/atomi.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

TEST(GeometryRandomState, SequenceFromTheFixedSeeds) {
  StartGeometryRandomState();
  // 32007779 + 23717810 + 52636370 + 1357 (the middle seed is below 5e7), less 1e8: a minus, and
  // the new member replaces the oldest seed.
  EXPECT_EQ(DrawGeometrySign(), -1);
  EXPECT_EQ(GeometryRandomState.R1, 8363316.0);
  EXPECT_EQ(GeometryRandomState.R2, 23717810.0);
  // Then the other two in turn: 23717810 + 52636370 + 8363316 (middle 52636370: no 1357).
  EXPECT_EQ(DrawGeometrySign(), 1);
  EXPECT_EQ(GeometryRandomState.R2, 84717496.0);
  // The third replaces 52636370; its middle member, 8363316, is below 5e7 again.
  DrawGeometrySign();
  EXPECT_EQ(GeometryRandomState.R3, std::fmod(52636370.0 + 8363316.0 + 84717496.0 + 1357.0, 1e8));
  // A restart gives the same signs again.
  std::vector<int> first, second;
  StartGeometryRandomState();
  for (int k = 0; k < 50; ++k) first.push_back(DrawGeometrySign());
  StartGeometryRandomState();
  for (int k = 0; k < 50; ++k) second.push_back(DrawGeometrySign());
  EXPECT_EQ(first, second);
}

TEST(GeometryPerturbation, ZeroEsdsGiveZeroAndScaleLinearly) {
  float x = 1.0f, y = 2.0f;
  std::array<float* const, 2> inputs = {&x, &y};
  auto compute = [&](std::span<float> q) {
    q[0] = x * y;
    q[1] = x + 0.0f * y;
    return true;
  };
  std::array<float, 2> reference{}, esds{};
  StartGeometryRandomState();
  const std::array<float, 2> none = {0.0f, 0.0f};
  ASSERT_TRUE(EstimateByPerturbation(inputs, none, compute, reference, esds));
  EXPECT_EQ(esds, (std::array<float, 2>{0.0f, 0.0f}));
  EXPECT_EQ(reference, (std::array<float, 2>{2.0f, 1.0f}));
  // sigma(x) only: sigma(x + 0 y) = sigma(x) since every trial moves x by exactly p sigma.
  StartGeometryRandomState();
  ASSERT_TRUE(EstimateByPerturbation(inputs, std::array<float, 2>{0.5f, 0.0f}, compute, reference, esds));
  EXPECT_NEAR(esds[1], 0.5f, 1e-3f);
  EXPECT_NEAR(esds[0], 1.0f, 2e-3f);  // d(xy)/dx = y = 2
  EXPECT_EQ(x, 1.0f);                 // inputs put back
  // A failing reference gives up; the inputs are untouched.
  auto fail = [](std::span<float>) { return false; };
  EXPECT_FALSE(EstimateByPerturbation(inputs, std::array<float, 2>{0.5f, 0.5f}, fail, reference, esds));
  EXPECT_EQ(y, 2.0f);
}

TEST(GeometryCaption, BreaksAfterSixtyCharacters) {
  AllocAtomi(0);
  EnsureAtomCapacity(12);
  for (int k = 1; k <= 12; ++k) {
    AtomLabelText(k) = "AB" + std::string(k < 10 ? "00" : "0") + std::to_string(k);
    ASSERT_TRUE(AppendToAtomSelection(k));
  }
  const std::vector<std::string> lines = test::CaptureListing([] { WriteSelectionCaption(); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 66u);  // a blank and eleven labels: the eleventh joins a 59-character text
  EXPECT_EQ(lines[1], " AB012");
}

TEST(GeometrySelection, RefusesEntriesBeyondTheAtomList) {
  AllocAtomi(0);
  EnsureAtomCapacity(3);
  const long capacity = GeometryAtomSource.size();
  for (long k = 1; k <= capacity; ++k) ASSERT_TRUE(AppendToAtomSelection(1));
  EXPECT_FALSE(AppendToAtomSelection(1));
  EXPECT_EQ(geometry::AtomSelection.Count, capacity);
}

TEST(GeometryTableSets, SizesGrowWithTheSets) {
  StoreGeometryTableSetSize(150, 7);
  StoreGeometryTableSetSize(2, 3);
  ASSERT_GE(GeometryTableSetSizes.size(), 150u);
  EXPECT_EQ(GeometryTableSetSizes[149], 7);
  EXPECT_EQ(GeometryTableSetSizes[1], 3);
}

}  // namespace
}  // namespace ket
