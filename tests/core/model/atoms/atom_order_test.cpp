#include "core/model/atoms/atom_order.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/model/atoms/atoms_uncalled.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;

constexpr int kHydrogen = 1;
constexpr int kBoron = 2;
constexpr int kCarbon = 3;
constexpr int kNitrogen = 4;
constexpr int kOxygen = 5;

struct Named {
  int species;
  const char* label;
};

AtomArray Atoms(const std::vector<Named>& list) {
  AtomArray atoms(static_cast<long>(list.size()));
  for (std::size_t k = 0; k < list.size(); ++k) {
    atoms.flat(k) = AtomOf(list[k].species, list[k].label);
    atoms.flat(k).xyz[0] = 0.1f * static_cast<float>(k);
    atoms.flat(k).xyz[1] = 0.05f * static_cast<float>(k * k);
    atoms.flat(k).xyz[2] = 0.3f;
  }
  return atoms;
}

std::vector<std::string> Labels(const AtomArray& atoms) {
  std::vector<std::string> labels;
  for (const ATOM_TYPE& a : atoms) labels.push_back(TrimmedText(a.label));
  return labels;
}

class AtomOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_species::SetSpecies({{"H", 1}, {"B", 5}, {"C", 6}, {"N", 7}, {"O", 8}});
    const std::array<float, 6> cell = {9.0f, 11.0f, 12.0f, 90.0f, 104.0f, 90.0f};
    for (int i = 0; i < 6; ++i) CurrentCell(i + 1) = cell[static_cast<std::size_t>(i)];
  }
  Matrix33 Metric() const { return MetricTensor(std::span<const float, 6>(CurrentCell.data(), 6)); }
};

TEST_F(AtomOrder, HeavierElementsFirstThenLabelNumbers) {
  AtomArray atoms = Atoms({{kOxygen, "O1"}, {kCarbon, "C2"}, {kCarbon, "C10"}, {kHydrogen, "H1"}, {kCarbon, "C1"},
                           {kNitrogen, "N3"}});
  const AtomArray before = atoms;
  BondList bonds(1);
  bonds(1) = BOND_TYPE{5, 1, 0.0f, 0.05f, 2};
  Array<int> map;
  SortAtomsByElement(atoms, bonds, &map);
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"O1", "N3", "C1", "C2", "C10", "H1"}));
  EXPECT_EQ(std::vector<int>(map.begin(), map.end()), (std::vector<int>{1, 4, 5, 6, 3, 2}));
  for (int old = 1; old <= 6; ++old) EXPECT_EQ(atoms(map(old)), before(old)) << old;
  EXPECT_EQ(bonds(1).atom1, 3);
  EXPECT_EQ(bonds(1).atom2, 1);
  EXPECT_NEAR(bonds(1).distance, FracDistance(before(5).xyz, before(1).xyz, Metric()), 1e-5f);
  EXPECT_EQ(bonds(1).sigma, 0.05f);
  EXPECT_EQ(bonds(1).order, 2);
}

// The key 1000 Z - label number: a peak sorts last, and a label number of 1000 or more falls
// into the band of the next lighter element.
TEST_F(AtomOrder, PeaksLastAndLargeLabelNumbersSlipDown) {
  AtomArray atoms = Atoms({{0, "Q4"}, {kBoron, "B1"}, {kCarbon, "C1000"}, {kCarbon, "C999"}, {kHydrogen, "H2"}});
  BondList bonds;
  SortAtomsByElement(atoms, bonds);
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"C999", "C1000", "B1", "H2", "Q4"}));
}

TEST_F(AtomOrder, RenumberedLabelsAndTheirClashes) {
  AtomArray atoms;
  for (int i = 1; i <= 10; ++i) {
    const int s = (i == 5) ? 0 : kCarbon;
    const int n = AtomCount(atoms) + 1;
    ResizeAtomArray(atoms, n);
    atoms(n) = AtomOf(s, "A" + std::to_string(i));
  }
  atoms(10).label = FitText("cx9", kAtomLabelLength);
  const std::vector<int> list = {3, 5, 9};
  Array<int> clashes;
  int clashCount = -1;
  RenumberAtomLabels(atoms, list, "Cx  ", 7, &clashes, &clashCount);
  EXPECT_EQ(Labels(atoms)[2], "Cx7");
  EXPECT_EQ(Labels(atoms)[4], "A5");
  EXPECT_EQ(Labels(atoms)[8], "Cx9");
  EXPECT_EQ(atoms(3).label.size(), 16u);
  ASSERT_EQ(clashCount, 1);
  EXPECT_EQ(clashes(1), 9);

  // A blank prefix takes the species symbol; new labels clashing among listed atoms are not
  // reported.
  const std::vector<int> three = {1, 2, 3};
  RenumberAtomLabels(atoms, three, "", 1, &clashes, &clashCount);
  const std::vector<std::string> labels = Labels(atoms);
  EXPECT_EQ((std::vector<std::string>(labels.begin(), labels.begin() + 3)), (std::vector<std::string>{"C1", "C2", "C3"}));
  EXPECT_EQ(clashCount, 0);

  // A label that would not fit the field is left as it was.
  RenumberAtomLabels(atoms, three, "VeryLongPrefix", 100);
  EXPECT_EQ(Labels(atoms)[0], "C1");
}

TEST_F(AtomOrder, PlaneThroughAtomsKeepsOneSignConvention) {
  const std::array<float, 6> cubic = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  for (int i = 0; i < 6; ++i) CurrentCell(i + 1) = cubic[static_cast<std::size_t>(i)];
  AtomArray atoms(5);
  const float points[5][3] = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0.2f, 0.3f, 0}, {0.4f, 0.1f, 0}};
  for (int k = 0; k < 5; ++k) {
    for (int i = 0; i < 3; ++i) atoms(k + 1).xyz[i] = points[k][i];
  }
  std::array<float, 4> plane = {9, 9, 9, 9};
  PlaneThroughAtoms(plane, atoms, std::vector<int>{1, 2}, false);
  EXPECT_EQ(plane, (std::array<float, 4>{0, 0, 0, 0}));
  PlaneThroughAtoms(plane, atoms, std::vector<int>{1, 2, 3}, false);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(plane[static_cast<std::size_t>(i)], (i == 2 ? 1.0f : 0.0f), 1e-6f);

  // Lifted to z = 2 A (Cartesian): both the three-atom plane and the least-squares plane through
  // all five satisfy n.x + D = 0 on their atoms.
  for (ATOM_TYPE& a : atoms) {
    a.xyz[0] *= 10.0f;
    a.xyz[1] *= 10.0f;
    a.xyz[2] = 2.0f;
  }
  for (const std::vector<int>& list : {std::vector<int>{1, 2, 3}, std::vector<int>{}}) {
    PlaneThroughAtoms(plane, atoms, list, true);
    EXPECT_NEAR(std::fabs(plane[2]), 1.0f, 1e-6f);
    for (const ATOM_TYPE& a : atoms) {
      EXPECT_NEAR(plane[0] * a.xyz[0] + plane[1] * a.xyz[1] + plane[2] * a.xyz[2] + plane[3], 0.0f, 1e-5f);
    }
  }
}

}  // namespace
}  // namespace ket
