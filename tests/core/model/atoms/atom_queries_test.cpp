#include "core/model/atoms/atom_queries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/crystal/element_table.hpp"
#include "core/model/bond_table.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;
using testing_species::AtomsOf;
using testing_species::SetSpecies;

class AtomQueries : public ::testing::Test {
 protected:
  // Species 1 C, 2 H, 3 O, 4 Cl, 5 Si, 6 Fe, 7 B.
  void SetUp() override { SetSpecies({{"C", 6}, {"H", 1}, {"O", 8}, {"Cl", 17}, {"Si", 14}, {"Fe", 26}, {"B", 5}}); }
};

TEST_F(AtomQueries, SpeciesOfACodeAndItsSymbol) {
  struct Case {
    int code;
    int species;
    const char* symbol;
  };
  const std::vector<Case> cases = {
      {30000, 3, "O       "},
      {-30000, 3, "O       "},  // a negative code names the species as well
      {30007, 3, "O       "},  // serial within the species
      {9999, 0, "Q       "},   // below one species step: a peak
      {0, 0, "Q       "},
      {-999, 0, "Q       "},     // the deletion mark
      {190000, 0, "Q       "},  // beyond the tables: read as a peak, never past the arrays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SpeciesOfCode(c.code), c.species);
    EXPECT_EQ(SpeciesSymbolOfCode(c.code), c.symbol);
  }
  EXPECT_EQ(AtomicNumberOfAtom(AtomOf(6)), 26);
  EXPECT_EQ(AtomicNumberOfAtom(AtomOf(0)), 0);
}

TEST_F(AtomQueries, SymbolComparisonsIgnoreCaseAndBlanks) {
  const ATOM_TYPE cl = AtomOf(4);
  EXPECT_TRUE(AtomSymbolIs(cl, "CL"));
  EXPECT_TRUE(AtomSymbolIs(cl, " c l "));
  EXPECT_FALSE(AtomSymbolIs(cl, "C"));
  const std::vector<std::string> list = {"Br", "cl"};
  EXPECT_TRUE(AtomSymbolInList(cl, list));
  EXPECT_FALSE(AtomSymbolInList(cl, std::vector<std::string>{}));
  EXPECT_TRUE(AtomSymbolIs(AtomOf(0), "q"));

  const AtomArray atoms = AtomsOf({AtomOf(1), AtomOf(2), AtomOf(1), AtomOf(0)});
  EXPECT_EQ(CountAtomsWithSymbol(atoms, "c"), 2);
  EXPECT_EQ(CountAtomsWithSymbol(AtomArray(), "C"), 0);
}

TEST_F(AtomQueries, MetalsAndDefaultB) {
  struct Case {
    int species;
    bool metal;
    float biso;
  };
  const std::vector<Case> cases = {
      {2, false, 6.0f},  // H
      {1, false, 3.0f},  // C
      {4, false, 3.0f},  // Cl
      {7, true, 1.0f},   // B is not among the non-metals
      {5, true, 1.0f},   // Si
      {6, true, 1.0f},   // Fe
      {0, true, 1.0f},   // a peak
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.species);
    ATOM_TYPE a = AtomOf(c.species);
    EXPECT_EQ(AtomIsMetal(a), c.metal);
    SetDefaultBiso(a);
    EXPECT_EQ(a.biso, c.biso);
  }
  ATOM_TYPE peak = AtomOf(0);
  SetDefaultBiso(peak, 1);  // the element given overrides the atom's own
  EXPECT_EQ(peak.biso, 6.0f);
  ATOM_TYPE fe = AtomOf(6);
  SetAtomZCode(fe);
  EXPECT_EQ(fe.zcode, 260000.0f);
}

TEST_F(AtomQueries, ElementPresence) {
  const AtomArray atoms = AtomsOf({AtomOf(1), AtomOf(3)});
  EXPECT_TRUE(AnyAtomWithAtomicNumber(atoms, 8));
  EXPECT_FALSE(ModelHasHydrogen(atoms));
  EXPECT_TRUE(ModelHasHydrogen(AtomsOf({AtomOf(2)})));
  EXPECT_TRUE(CellContentHasAtomicNumber(26));
  SpeciesCount = 5;  // species beyond the count are not part of the cell content
  EXPECT_FALSE(CellContentHasAtomicNumber(26));
}

TEST_F(AtomQueries, AtomsWithElementListsPositionsOrLeavesTheListAlone) {
  AtomArray atoms = AtomsOf({AtomOf(1), AtomOf(3), AtomOf(1), AtomOf(1)});
  atoms(1).elem = 6;
  atoms(3).elem = 6;
  atoms(4).elem = 6;
  Array<int> list(2);
  list.fill(-5);
  int count = -1;
  AtomsWithElement(6, atoms, list, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(list(1), 1);
  EXPECT_EQ(list(2), 3);
  EXPECT_EQ(list(3), 4);  // the list grew to hold them

  list.fill(-5);
  AtomsWithElement(26, atoms, list, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list(1), -5);
}

TEST_F(AtomQueries, VolumesPerAtom) {
  AtomArray atoms = AtomsOf({AtomOf(1), AtomOf(2), AtomOf(0), AtomOf(3)});
  atoms(4).occ = 0.5f;
  atoms(4).sitefac = 0.5f;  // half an oxygen on a twofold axis counts a quarter
  EXPECT_FLOAT_EQ(VolumePerAtom(atoms, 4, 900.0f), 900.0f / (4.0f * 2.25f));
  EXPECT_EQ(VolumePerAtom(AtomsOf({AtomOf(2)}), 4, 900.0f), 0.0f);

  const std::vector<std::string> symbols = {"C", "h", "O"};
  const std::vector<int> counts = {12, 22, 6};
  EXPECT_FLOAT_EQ(VolumePerCellContentAtom(symbols, counts, 900.0f), 50.0f);
  EXPECT_EQ(VolumePerCellContentAtom(std::vector<std::string>{"H"}, std::vector<int>{4}, 900.0f), 0.0f);
}

TEST_F(AtomQueries, BondExpectationsOfTwoAtoms) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  FillBondLengthTable();
  ATOM_TYPE c1 = AtomOf(1);
  ATOM_TYPE c2 = AtomOf(1);
  c2.xyz[0] = 1.54f;
  EXPECT_FLOAT_EQ(ExpectedAtomBondDistance(c1, c2), NominalBondLength(1, 6, 6));
  EXPECT_EQ(ExpectedAtomBondDistance(c1, AtomOf(0)), 0.0f);

  int order = -1;
  float length = 0.0f;
  float deviation = -1.0f;
  AtomPairBondOrder(c1, c2, &order, &length, &deviation);
  EXPECT_EQ(order, 1);
  EXPECT_FLOAT_EQ(length, NominalBondLength(1, 6, 6));
  EXPECT_NEAR(deviation, std::abs(NominalBondLength(1, 6, 6) - 1.54f), 1e-6f);

  c2.xyz[0] = 3.0f;  // no bond: the length is the distance itself
  AtomPairBondOrder(c1, c2, &order, &length, &deviation);
  EXPECT_EQ(order, 0);
  EXPECT_FLOAT_EQ(length, 3.0f);
  EXPECT_EQ(deviation, 0.0f);
  AtomPairBondOrder(c1, c2);  // every output optional
  FreeBondLengthTable();
  ReleaseElementTable();
}

TEST_F(AtomQueries, LabelNumbers) {
  struct Case {
    const char* label;
    int number;
  };
  const std::vector<Case> cases = {{"C12", 12}, {"C12A", 12}, {"CA", -1}, {"12", -1}, {"Q7", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(LabelNumber(AtomOf(1, c.label)), c.number);
  }
}

TEST_F(AtomQueries, MakeLabelsUniqueNumbersOnFromTheHighest) {
  struct Case {
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {{"O", "O", "O1"}, {"O", "O2", "O1"}},
      {{"N5", "N5"}, {"N5", "N6"}},
      {{"C1", "C1", "C1"}, {"C1", "C2", "C3"}},  // later atoms see the new labels
      {{"c1", "C1", "C9A"}, {"c1", "C10", "C9A"}},  // case ignored; C9A bears number 9
      {{"Fe", "C1", "C2"}, {"Fe", "C1", "C2"}},   // nothing repeated, nothing changed
      {{"CA", "CA", "CA1"}, {"CA", "CA2", "CA1"}},  // a later label counts too
  };
  for (const Case& c : cases) {
    AtomArray atoms(static_cast<long>(c.before.size()));
    for (std::size_t i = 0; i < c.before.size(); ++i) atoms(static_cast<long>(i) + 1) = AtomOf(1, c.before[i]);
    MakeLabelsUnique(atoms);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(atoms(static_cast<long>(i) + 1).label, AtomOf(1, c.after[i]).label) << c.before[0] << " case, atom " << i + 1;
    }
  }
}

}  // namespace
}  // namespace ket
