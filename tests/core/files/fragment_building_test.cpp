#include "core/files/files_uncalled.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/base/text/text.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/files/structure_file_types.hpp"
#include "core/files/structure_import.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "tests/core/files/structure_file_fixtures.hpp"

namespace ket {
namespace {

using test::TempFile;

class FragmentBuilding : public ::testing::Test {
 protected:
  // A model of two atoms (C1, O1) in a 10 A cube, P 1, with one bond; species C and O.
  void SetUp() override {
    test::LoadStructureFileTables();
    FillBondLengthTable();
    const TempFile cif(
        "data_x\n_cell_length_a 10\n_cell_length_b 10\n_cell_length_c 10\n_cell_angle_alpha 90\n"
        "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\nloop_\n"
        "_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
        "C1 C 0.50 0.50 0.50\nO1 O 0.62 0.50 0.50\n");
    int status = -1;
    ImportStructureFile(cif.path(), kFileTypeCIF, atoms_, bonds_, true, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(atoms_.size(), 2);
    ASSERT_EQ(bonds_.size(), 1);
  }
  int SpeciesOf(const std::string& symbol) const {
    for (int s = 1; s <= SpeciesCount; ++s)
      if (TrimmedText(SpeciesSymbols(s)) == symbol) return s;
    return 0;
  }
  AtomArray atoms_;
  BondList bonds_;
};

// Added polyhedra: the right atoms and one bond from the centre to each vertex at the distance
// asked for; existing atoms keep their labels.
TEST_F(FragmentBuilding, PolyhedraAddedToTheModel) {
  struct Case {
    int kind;
    int centre;
    long atoms;   // after the call
    long bonds;
    int hub;      // the atom every new bond starts from
  };
  const Case cases[] = {
      {fragment_kind::kTetrahedron, 1, 2 + 4, 1 + 4, 1},
      {fragment_kind::kTetrahedron, 0, 2 + 5, 1 + 4, 3},
      {fragment_kind::kSquarePlane, 2, 2 + 4, 1 + 4, 2},
      {fragment_kind::kOctahedron, 0, 2 + 7, 1 + 6, 3},
  };
  const AtomArray start = atoms_;
  const BondList startBonds = bonds_;
  const int o = SpeciesOf("O");
  for (const Case& c : cases) {
    AtomArray atoms = start;
    BondList bonds = startBonds;
    BuildFragmentInModel(atoms, bonds, c.kind, c.centre, SpeciesOf("C"), o, kFragmentAdd, 1.5f);
    ASSERT_EQ(atoms.size(), c.atoms) << c.kind << " " << c.centre;
    ASSERT_EQ(bonds.size(), c.bonds);
    EXPECT_EQ(TrimmedText(atoms(1).label), "C1");
    EXPECT_EQ(TrimmedText(atoms(2).label), "O1");
    for (long k = 2; k <= bonds.size(); ++k) {
      EXPECT_EQ(bonds(k).atom1, c.hub);
      EXPECT_NEAR(bonds(k).distance, 1.5f, 1e-3f);
    }
    for (long i = 3; i <= atoms.size(); ++i) {
      const bool newCentre = c.centre == 0 && i == 3;
      EXPECT_EQ(atoms(i).spcode, kSpeciesCodeStep * (newCentre ? SpeciesOf("C") : o));
      EXPECT_FLOAT_EQ(atoms(i).occ, 1.0f);
      EXPECT_GT(atoms(i).biso, 0.0f);
      EXPECT_NE(TrimmedText(atoms(i).label), "");
    }
  }
}

// Replace mode: the fragment is the whole model, bonded from atom 1; isolated atoms carry no bonds.
TEST_F(FragmentBuilding, ReplaceModeAndIsolatedAtoms) {
  BuildFragmentInModel(atoms_, bonds_, fragment_kind::kOctahedron, 0, SpeciesOf("C"), SpeciesOf("O"), kFragmentReplace,
                       2.0f);
  ASSERT_EQ(atoms_.size(), 7);
  ASSERT_EQ(bonds_.size(), 6);
  for (const BOND_TYPE& b : bonds_) EXPECT_EQ(b.atom1, 1);

  AtomArray added = atoms_;
  BondList addedBonds = bonds_;
  BuildFragmentInModel(added, addedBonds, fragment_kind::kIsolatedAtoms, 0, SpeciesOf("O"), 10, kFragmentAdd, 0.0f);
  EXPECT_EQ(added.size(), 17);
  EXPECT_EQ(addedBonds.size(), 6);
  for (long i = 8; i <= added.size(); ++i) {
    for (float x : added(i).xyz) {
      EXPECT_GE(x, 0.0f);
      EXPECT_LT(x, 1.0f);
    }
  }
  BuildFragmentInModel(atoms_, bonds_, fragment_kind::kIsolatedAtoms, 0, SpeciesOf("O"), 10, kFragmentReplace, 0.0f);
  EXPECT_EQ(atoms_.size(), 10);
  EXPECT_EQ(bonds_.size(), 0);
}

// An element the cell content lacks, named by its negated atomic number, joins the species first.
TEST_F(FragmentBuilding, NewElementJoinsTheSpecies) {
  ASSERT_EQ(SpeciesOf("Fe"), 0);
  BuildFragmentInModel(atoms_, bonds_, fragment_kind::kOctahedron, 0, -26, SpeciesOf("O"), kFragmentAdd, 2.0f);
  const int fe = SpeciesOf("Fe");
  ASSERT_GT(fe, 0);
  EXPECT_EQ(atoms_(3).spcode, kSpeciesCodeStep * fe);
  EXPECT_EQ(TrimmedText(atoms_(1).label), "C1");
}

}  // namespace
}  // namespace ket
