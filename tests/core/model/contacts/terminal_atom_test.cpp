#include "core/model/contacts/terminal_atom.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/bonds/bond_orders.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

constexpr std::array<float, 6> kCube = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
// Element-list positions of the test species.
constexpr int kListH = 1;
constexpr int kListGa = 10;

class TerminalAtomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
    SetCurrentCell(kCube);
    const int z[] = {1, 6, 7, 8, 9, 13, 15, 17, 26, 31};
    elements_.allocate(10);
    for (int k = 1; k <= 10; ++k) elements_(k).AtomicNumber = z[k - 1];
  }

  // Atoms given in Angstrom in the 10 A cube, bonds of kind 0.
  void Model(std::initializer_list<ATOM_TYPE> atoms, std::initializer_list<std::pair<int, int>> pairs) {
    atoms_ = testing_species::AtomsOf(atoms);
    for (int i = 1; i <= AtomCount(atoms_); ++i) {
      for (float& x : atoms_(i).xyz) x /= 10.0f;
    }
    bonds_.allocate(static_cast<long>(pairs.size()));
    int k = 0;
    for (const auto& [a, b] : pairs) bonds_(++k) = BOND_TYPE{a, b, 1.5f, 0.3f, 0};
  }

  // Runs the addition, keeping the diagnostic record.
  void Add(int atom, int element, int order) {
    ::testing::internal::CaptureStderr();
    AddTerminalAtomByType(atom, atoms_, bonds_, cell_, elements_, element, order, status_);
    diagnostic_ = ::testing::internal::GetCapturedStderr();
  }

  float CartesianDistance(int i, int j) const {
    return OrthDifference(atoms_(i).xyz, atoms_(j).xyz, cell_.CellGetOrthMatrix());
  }

  const CELL_TYPE cell_ = BuildCell(kCube);
  ElementList elements_;
  AtomArray atoms_;
  BondList bonds_;
  int status_ = -1;
  std::string diagnostic_;
};

// A methyl-type carbon gets one atom and one bond, however much room it has for more: a hydrogen
// at the table's C-H length with its B, code and label set.
TEST_F(TerminalAtomTest, MethylCarbonGetsExactlyOneAtom) {
  Model({test::TestAtom("C", 5, 5, 5, "C1"), test::TestAtom("C", 5, 5, 6.53f, "C2")}, {{1, 2}});
  float expected = 0.0f;
  int undefined = 0;
  BondLengthForOrder(6, 1, 1, expected, undefined);
  ASSERT_EQ(undefined, 0);
  Add(1, kListH, 1);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(AtomCount(atoms_), 3);
  ASSERT_EQ(BondCount(bonds_), 2);
  EXPECT_EQ(bonds_(2), (BOND_TYPE{1, 3, expected, 0.3f, 0}));
  EXPECT_NEAR(CartesianDistance(1, 3), expected, 1e-4f);
  EXPECT_EQ(AtomicNumberOfAtom(atoms_(3)), 1);
  EXPECT_EQ(atoms_(3).biso, 6.0f);
  EXPECT_EQ(atoms_(3).zcode, 10000.0f);
  EXPECT_EQ(TrimmedText(atoms_(3).label).substr(0, 1), "H");
  EXPECT_NE(diagnostic_.find("type="), std::string::npos);
}

// Whatever the outcome, the model's bond kinds are those AssignBondOrders gives; a terminal
// oxygen takes nothing.
TEST_F(TerminalAtomTest, TerminalOxygenGetsNothingButBondKindsAreAssigned) {
  Model({test::TestAtom("O", 5, 5, 5, "O1"), test::TestAtom("C", 5, 5, 6.21f, "C1"),
         test::TestAtom("C", 6.3f, 5, 6.96f, "C2"), test::TestAtom("C", 3.7f, 5, 6.96f, "C3")},
        {{1, 2}, {2, 3}, {2, 4}});
  BondList expected = bonds_;
  AssignBondOrders(atoms_, expected);
  Add(1, kListH, 1);
  EXPECT_EQ(status_, 1);
  EXPECT_EQ(AtomCount(atoms_), 4);
  ASSERT_EQ(BondCount(bonds_), BondCount(expected));
  for (int k = 1; k <= BondCount(expected); ++k) EXPECT_EQ(bonds_(k), expected(k));
}

// A pair without a tabulated length puts the atom 1.4 A away; the record shows the table's value.
TEST_F(TerminalAtomTest, UntabulatedPairUsesTheFallbackLength) {
  Model({test::TestAtom("C", 5, 5, 5, "C1"), test::TestAtom("C", 5, 5, 6.53f, "C2")}, {{1, 2}});
  float table = 0.0f;
  int undefined = 0;
  BondLengthForOrder(6, 31, 3, table, undefined);
  ASSERT_EQ(undefined, 1);
  Add(1, kListGa, 3);
  ASSERT_EQ(status_, 0);
  EXPECT_NEAR(CartesianDistance(1, 3), kUntabulatedTerminalBond, 1e-4f);
  EXPECT_EQ(bonds_(2).distance, kUntabulatedTerminalBond);
  EXPECT_EQ(AtomicNumberOfAtom(atoms_(3)), 31);
  EXPECT_EQ(diagnostic_.find("1.39999998"), std::string::npos);
  EXPECT_NE(diagnostic_.find("dist="), std::string::npos);
}

}  // namespace
}  // namespace ket
