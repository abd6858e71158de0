#include "core/data/reflections/reflections_to_limit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/files/model_structure_factors.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"

namespace ket {
namespace {

using Index = std::array<int, 3>;

class ReflectionsToLimitTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadedDataStatus(2) = 0; }

  static void Group(const std::string& symbol, const FixedArray<float, 6>& cell) {
    const std::array<float, 6> edges{cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)};
    ASSERT_EQ(test::SetUpGroupInCell(symbol, edges, KET_FILES_DIR "/Ket.spg"), 0) << symbol;
  }

  struct Generated {
    ReflectionRecordList records;
    int count = 0;
    FixedArray<int, 3> largest;
  };

  static Generated Generate(float s2min, float s2max, const FixedArray<float, 6>& cell, int system) {
    Generated g;
    GenerateReflectionsToLimit(s2min, s2max, cell, SymmetryData.SpaceGroupSymbol, system, g.records, g.count,
                               g.largest);
    return g;
  }
};

struct ReferenceGroup {
  std::string symbol;
  int system = 0;
  FixedArray<float, 6> cell;
  float s2max = 0.0f;
  std::map<Index, int> indices;  // with the phase restriction
};

std::vector<ReferenceGroup> ReadReference() {
  std::ifstream file(std::string(KET_SOURCE_DIR) + "/tests/data/reflections_to_limit/unique_reflection_reference.txt");
  std::vector<ReferenceGroup> groups;
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("group ", 0) == 0) {
      std::vector<std::string> fields;
      std::istringstream parts(line.substr(6));
      for (std::string f; std::getline(parts, f, '|');) fields.push_back(f);
      ReferenceGroup g;
      g.symbol = fields[0];
      g.system = std::stoi(fields[1]);
      std::istringstream cell(fields[2]);
      for (int i = 1; i <= 6; ++i) cell >> g.cell(i);
      g.s2max = std::stof(fields[3]);
      groups.push_back(g);
    } else if (!groups.empty()) {
      Index h{};
      int code = 0;
      std::istringstream words(line);
      if (words >> h[0] >> h[1] >> h[2] >> code) groups.back().indices[h] = code;
    }
  }
  return groups;
}

// The unique reflections of groups of every crystal system, centring and screw or glide absence
// are cctbx's asymmetric unit, each once, in the greatest form of its equivalents, with cctbx's
// phase restriction.
TEST_F(ReflectionsToLimitTest, TheUniqueSetOfCctbxInEveryCrystalSystem) {
  const std::vector<ReferenceGroup> groups = ReadReference();
  ASSERT_FALSE(groups.empty());
  for (const ReferenceGroup& ref : groups) {
    SCOPED_TRACE(ref.symbol);
    Group(ref.symbol, ref.cell);
    // The set-up's family code is the crystal-system code the generator takes.
    EXPECT_EQ(SymmetryData.FamilyCode, ref.system);
    const Generated g = Generate(0.0f, ref.s2max, ref.cell, ref.system);
    std::map<Index, int> found;
    for (int i = 1; i <= g.count; ++i) {
      const ReflectionRecord& r = g.records(i);
      EXPECT_TRUE(found.insert({{r.h, r.k, r.l}, r.phaseRef}).second) << r.h << " " << r.k << " " << r.l << " twice";
      EXPECT_EQ(r.phase, std::abs(40401 * r.h + 201 * r.k + r.l + 20200));
      float epsilon = 0.0f;
      int multiplicity = 0;
      ReflectionEpsilon(FixedArray<int, 3>{r.h, r.k, r.l}, epsilon, multiplicity);
      EXPECT_EQ(r.multiplicity, multiplicity);
    }
    EXPECT_EQ(found, ref.indices);
    EXPECT_EQ(g.count, static_cast<int>(ref.indices.size()));
  }
}

// Records come sorted by 2-theta, with 2-theta and s2 of their own index, and the largest indices
// reach every equivalent of the accepted reflections.
TEST_F(ReflectionsToLimitTest, SortedByTwoThetaWithTheLargestIndices) {
  const FixedArray<float, 6> cell{10.0f, 10.0f, 14.0f, 90.0f, 90.0f, 120.0f};
  Group("p 61", cell);
  const Generated g = Generate(0.0f, 0.0865052f, cell, 5);
  ASSERT_GT(g.count, 1);
  const Matrix33 gstar = ReciprocalMetricTensor(std::span<const float, 6>(&cell(1), 6));
  FixedArray<int, 3> largest{0, 0, 0};
  for (int i = 1; i <= g.count; ++i) {
    const ReflectionRecord& r = g.records(i);
    if (i > 1) {
      EXPECT_LE(g.records(i - 1).twoTheta, r.twoTheta);
    }
    const double h[3] = {double(r.h), double(r.k), double(r.l)};
    double s2 = 0.0;
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) s2 += h[a] * h[b] * gstar(a + 1, b + 1) / 4.0;
    EXPECT_NEAR(r.s2, s2, 1e-6);
    EXPECT_NEAR(r.twoTheta, 2.0 * std::asin(1.54056 * std::sqrt(s2)) * 180.0 / 3.141592653589793, 1e-3);
    // In P 6_1 the equivalents of h k l include -h-k, h and k, -h (indices permuted and summed).
    for (int v : {std::abs(r.h), std::abs(r.k), std::abs(r.h + r.k)}) {
      largest(1) = std::max(largest(1), v);
      largest(2) = std::max(largest(2), v);
    }
    largest(3) = std::max(largest(3), std::abs(r.l));
  }
  EXPECT_EQ(g.largest, largest);
}

// Limits that admit nothing give no records and the start indices as the largest; a limit that
// admits more than the cap stops at the cap, still sorted.
TEST_F(ReflectionsToLimitTest, EmptyLimitsAndTheCap) {
  const FixedArray<float, 6> small{5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f};
  Group("p 1", small);
  Generated none = Generate(0.0f, 0.001f, small, 1);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(ReflectionRecordCount(none.records), 0);
  EXPECT_EQ(none.largest, (FixedArray<int, 3>{0, -100, -100}));

  const FixedArray<float, 6> large{60.0f, 60.0f, 60.0f, 90.0f, 90.0f, 90.0f};
  Group("p 1", large);
  const Generated capped = Generate(0.0f, 0.0865052f, large, 1);
  EXPECT_EQ(capped.count, kMaxGeneratedReflections);
  EXPECT_EQ(ReflectionRecordCount(capped.records), kMaxGeneratedReflections);
  for (int i = 2; i <= capped.count; ++i) ASSERT_LE(capped.records(i - 1).twoTheta, capped.records(i).twoTheta);
}

}  // namespace
}  // namespace ket
