#include "core/files/structure_import.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/files/pdb_files.hpp"
#include "core/files/structure_file_types.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/base/services/recording_window.hpp"
#include "tests/core/files/structure_file_fixtures.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

using test::TempFile;

constexpr std::array<float, 6> kCubic10 = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};

std::string CellItems(float a, float b, float c) {
  return "_cell_length_a " + std::to_string(a) + "\n_cell_length_b " + std::to_string(b) + "\n_cell_length_c " +
         std::to_string(c) + "\n_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";
}

const std::string kTwoAtoms =
    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
    "_atom_site_fract_z\nC1 C 0.10 0.20 0.30\nO1 O 0.22 0.20 0.30\n";

std::string SmallCIF(const std::string& block, float a, const std::string& group) {
  return "data_" + block + "\n" + CellItems(a, 10.0f, 10.0f) + "_symmetry_space_group_name_H-M '" + group + "'\n" +
         kTwoAtoms;
}

struct Imported {
  AtomArray atoms;
  BondList bonds;
  int status = -1;
  std::string listing;
};

Imported Import(const std::string& path, int type, bool cellRule = true) {
  test::ListingCapture listing;
  Imported r;
  ImportStructureFile(path, type, r.atoms, r.bonds, cellRule, r.status);
  r.listing = listing.Text();
  return r;
}

std::array<float, 6> Cell() {
  std::array<float, 6> cell{};
  for (int i = 1; i <= 6; ++i) cell[static_cast<std::size_t>(i - 1)] = CurrentCell(i);
  return cell;
}

class StructureImport : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadStructureFileTables();
    FillBondLengthTable();
  }
};

// Every refusal is reported, ends with status 1 and leaves the caller's model as it was.
TEST_F(StructureImport, RefusedFilesLeaveTheModelAlone) {
  const TempFile empty("");
  const TempFile text("just some words\n");
  struct Case {
    std::string path;
    int type;
    std::string message;
  };
  const std::vector<Case> cases = {
      {test::kStructureFiles + "no_such_file.cif", 0, "Cannot open:"},
      {text.path(), 0, "Unknown file format. File " + text.path()},
      {text.path(), 10, "Unknown file format. File "},
      {empty.path(), 1, "Problems reading a CIF file: no structure found!"},
  };
  for (const Case& c : cases) {
    AtomArray atoms(1);
    atoms(1).label = "KEEP";
    BondList bonds(1);
    int status = 0;
    test::ListingCapture listing;
    ImportStructureFile(c.path, c.type, atoms, bonds, true, status);
    EXPECT_EQ(status, 1) << c.path;
    EXPECT_NE(listing.Text().find(c.message), std::string::npos) << listing.Text();
    ASSERT_EQ(atoms.size(), 1);
    EXPECT_EQ(TrimmedText(atoms(1).label), "KEEP");
    EXPECT_EQ(bonds.size(), 1);
  }
}

// A cell in force may change by 1 % of each parameter; a file beyond that is refused and neither
// its cell nor its space group replaces the run's.
TEST_F(StructureImport, CellCheckKeepsTheCellAndTheSpaceGroupOfARefusedFile) {
  SetCurrentCell(kCubic10);
  SetModelSpaceGroup(GetSpaceGroup("P 21 21 21"));
  const TempFile far(SmallCIF("far", 10.2f, "P 21"));
  const Imported refused = Import(far.path(), kFileTypeCIF, false);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.listing.find("Previous and actual cell parameters differ. File is abandoned."), std::string::npos);
  EXPECT_EQ(Cell(), kCubic10);
  EXPECT_EQ(TrimmedText(SymmetryData.SpaceGroupSymbol), "P 21 21 21");

  const TempFile near(SmallCIF("near", 10.05f, "P 21"));
  const Imported taken = Import(near.path(), kFileTypeCIF, false);
  EXPECT_EQ(taken.status, 0) << taken.listing;
  EXPECT_FLOAT_EQ(CurrentCell(1), 10.05f);
  EXPECT_EQ(TrimmedText(SymmetryData.SpaceGroupSymbol), "P 1 21 1");
  ASSERT_EQ(taken.atoms.size(), 2);
}

// A block with a cell and no atoms: the cell is taken, the model emptied, and the reader's
// warning printed after it.
TEST_F(StructureImport, CIFWithoutAtomsEmptiesTheModel) {
  const TempFile cif("data_cell_only\n" + CellItems(6.0f, 7.0f, 8.0f) + "_symmetry_space_group_name_H-M 'P 1'\n");
  AtomArray atoms(3);
  BondList bonds(2);
  int status = -1;
  test::ListingCapture listing;
  ImportStructureFile(cif.path(), kFileTypeCIF, atoms, bonds, true, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(atoms.size(), 0);
  EXPECT_EQ(bonds.size(), 0);
  EXPECT_EQ(Cell(), (std::array<float, 6>{6, 7, 8, 90, 90, 90}));
  EXPECT_NE(listing.Text().find("no structure found"), std::string::npos) << listing.Text();
}

// A published structure comes in complete: cell, group, species codes of the cell content with
// their element rows kept, bonds, B values and atomic-number codes.
TEST_F(StructureImport, PublishedCIFBecomesACompleteModel) {
  const Imported sucrose = Import(test::kStructureFiles + "sucrose.cif", 0);
  ASSERT_EQ(sucrose.status, 0) << sucrose.listing;
  EXPECT_NEAR(CurrentCell(5), 102.982f, 1e-3);  // the reference reading of the file
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 4);
  ASSERT_EQ(sucrose.atoms.size(), 45);  // C12 H22 O11
  for (const ATOM_TYPE& a : sucrose.atoms) {
    EXPECT_GT(a.elem, 0);
    EXPECT_GT(a.spcode, 0);
    EXPECT_EQ(a.spcode % 10000, 0);
    EXPECT_GT(a.biso, 0.0f);
    EXPECT_GT(a.zcode, 0.0f);
    EXPECT_FLOAT_EQ(a.sitefac, 1.0f);
  }
  // C12 H22 O11: every carbon has four bonds.
  ASSERT_GT(sucrose.bonds.size(), 40);
  std::vector<int> degree(static_cast<std::size_t>(sucrose.atoms.size() + 1));
  for (const BOND_TYPE& b : sucrose.bonds) {
    ++degree[static_cast<std::size_t>(b.atom1)];
    ++degree[static_cast<std::size_t>(b.atom2)];
    EXPECT_LT(b.distance, 1.7f);
  }
  for (long i = 1; i <= sucrose.atoms.size(); ++i) {
    if (ElementSymbolByIndex(sucrose.atoms(i).elem) == "C") {
      EXPECT_EQ(degree[static_cast<std::size_t>(i)], 4) << sucrose.atoms(i).label;
    }
  }
}

// Of three blocks, the second and third have atoms. Without the main window the second is taken;
// with it the user chooses in a list of the two.
TEST_F(StructureImport, CIFBlockChoice) {
  const TempFile cif("data_empty\n" + CellItems(10, 10, 10) + SmallCIF("second", 10.0f, "P 1") +
                     SmallCIF("third", 10.0f, "P -1"));
  // Tell the two blocks apart by a label.
  std::string text = test::TempFile::ReadAll(cif.path());
  text.replace(text.rfind("C1 C"), 4, "N9 N");
  const TempFile marked(text);

  const Imported headless = Import(marked.path(), kFileTypeCIF);
  ASSERT_EQ(headless.status, 0) << headless.listing;
  EXPECT_EQ(TrimmedText(headless.atoms(1).label), "C1");

  ResetCrystalData();
  test::RecordingWindow window;
  GuiSessionState = 1;
  test::Recorded.list_actions = {-2, 1};
  const Imported chosen = Import(marked.path(), kFileTypeCIF);
  GuiSessionState = 0;
  ASSERT_EQ(chosen.status, 0) << chosen.listing;
  ASSERT_EQ(test::Recorded.list_dialogs.size(), 1u);
  const auto& dialog = test::Recorded.list_dialogs.front();
  EXPECT_EQ(dialog.list_id, kCIFBlockListId);
  EXPECT_EQ(dialog.window_title, "CIF file");
  EXPECT_EQ(dialog.message, "2 crystal structures. Select one of them.");
  ASSERT_EQ(dialog.rows.size(), 2u);
  EXPECT_EQ(TrimmedText(dialog.rows[1]).substr(0, 11), "data_third ");
  EXPECT_EQ(TrimmedText(chosen.atoms(1).label), "N9");
  EXPECT_EQ(SymmetryData.Centrosymmetric != 0, true);
}

// CONECT records are the bonds; no search adds to them, and no alternate-location mark survives.
TEST_F(StructureImport, PDBBondsFromCONECTAreKept) {
  const Imported drf = Import(test::kStructureFiles + "1DRF_cut.pdb", 0);
  ASSERT_EQ(drf.status, 0) << drf.listing;
  test::OpenedFile file(test::kStructureFiles + "1DRF_cut.pdb");
  AtomArray atoms;
  BondList conect;
  int given = 0;
  std::string symbol;
  ERROR_TYPE error;
  std::array<float, 6> cell{};
  ReadPDBStructure(file.unit(), cell, false, atoms, conect, given, symbol, error);
  ASSERT_NE(given, 0);
  ASSERT_EQ(drf.bonds.size(), conect.size());
  for (long k = 1; k <= conect.size(); ++k) {
    EXPECT_EQ(drf.bonds(k).atom1, conect(k).atom1);
    EXPECT_EQ(drf.bonds(k).atom2, conect(k).atom2);
  }
  for (const ATOM_TYPE& a : drf.atoms) EXPECT_EQ(a.altloc, 0);
}

// A PDB file without CRYST1 and no cell in force: the model gets a P 1 box around it, so that its
// bonds are those of the molecule, not of images an Angstrom apart.
TEST_F(StructureImport, PDBWithoutCellGetsAnEnclosingBox) {
  const Imported blip = Import(test::kStructureFiles + "blip_cut.pdb", 0);
  ASSERT_EQ(blip.status, 0) << blip.listing;
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_GT(CurrentCell(i), 2.0f * kEnclosingCellMargin);
  for (const ATOM_TYPE& a : blip.atoms) {
    for (float x : a.xyz) {
      EXPECT_GT(x, 0.0f);
      EXPECT_LT(x, 1.0f);
    }
  }
  ASSERT_GT(blip.bonds.size(), 0);
  EXPECT_LT(blip.bonds.size(), 2 * blip.atoms.size());
  for (const BOND_TYPE& b : blip.bonds) EXPECT_GT(b.distance, 0.9f);
}

// Molecule files bring no cell. With none in force a small molecule sits in the default 10 A cube;
// a chain longer than the cube gets a P 1 box of its own, so that it bonds only along itself.
TEST_F(StructureImport, MoleculeWithoutCellGetsTheDefaultCellOrABox) {
  const TempFile water("3\nwater\nO 0.0 0.0 0.0\nH 0.96 0.0 0.0\nH -0.24 0.93 0.0\n");
  const Imported small = Import(water.path(), kFileTypeXYZ);
  ASSERT_EQ(small.status, 0) << small.listing;
  EXPECT_EQ(Cell(), kCubic10);
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 1);
  EXPECT_EQ(small.bonds.size(), 2);

  ResetCrystalData();
  std::string chain = "11\nchain\n";
  for (int k = 0; k <= 10; ++k) chain += "C " + std::to_string(1.5 * k) + " 0.0 0.0\n";
  const TempFile longChain(chain);
  const Imported big = Import(longChain.path(), kFileTypeXYZ);
  ASSERT_EQ(big.status, 0) << big.listing;
  EXPECT_FLOAT_EQ(CurrentCell(1), 15.0f + 2.0f * kEnclosingCellMargin);
  EXPECT_EQ(big.bonds.size(), 10);
  for (const BOND_TYPE& b : big.bonds) EXPECT_NEAR(b.distance, 1.5f, 1e-3f);
}

// The species tables hold 18 species: an atom of a 19th element keeps its element but gets no
// species code.
TEST_F(StructureImport, AtomBeyondTheSpeciesTablesHasNoSpecies) {
  const std::vector<std::string> symbols = {"H",  "He", "Li", "Be", "B",  "C",  "N", "O",  "F", "Ne",
                                            "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar", "K"};
  std::string xyz = std::to_string(symbols.size()) + "\nnineteen elements\n";
  for (std::size_t k = 0; k < symbols.size(); ++k) xyz += symbols[k] + " " + std::to_string(4.0 * k) + " 0 0\n";
  const TempFile file(xyz);
  const Imported r = Import(file.path(), kFileTypeXYZ);
  ASSERT_EQ(r.status, 0) << r.listing;
  ASSERT_EQ(r.atoms.size(), 19);
  for (long i = 1; i <= 18; ++i) EXPECT_GT(r.atoms(i).spcode, 0) << symbols[static_cast<std::size_t>(i - 1)];
  EXPECT_EQ(r.atoms(19).spcode, 0);
  EXPECT_EQ(ElementSymbolByIndex(r.atoms(19).elem), "K");
}

// A fractional-coordinate file in the layout that names its cell: the first reader fails, the file
// is read again from its start, and the atoms get unit occupancy and default B values.
TEST_F(StructureImport, FracFileFallsBackToItsCellLayout) {
  const TempFile frac("Structure x\n 20.0 10.0 10.0 90 90 90\n\nCl 0.1 0.2 0.3\nC 0.25 0.5 0.5\n");
  const Imported r = Import(frac.path(), kFileTypeFRA);
  ASSERT_EQ(r.status, 0) << r.listing;
  EXPECT_EQ(Cell(), (std::array<float, 6>{20, 10, 10, 90, 90, 90}));
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 1);
  ASSERT_EQ(r.atoms.size(), 2);
  for (const ATOM_TYPE& a : r.atoms) {
    EXPECT_FLOAT_EQ(a.occ, 1.0f);
    EXPECT_GT(a.biso, 0.0f);
  }
  EXPECT_EQ(ElementSymbolByIndex(r.atoms(1).elem), "Cl");
}

// Appending keeps the old atoms first, raises the new bonds by their count and recodes the old
// atoms' species for the species list that the new file extended.
TEST_F(StructureImport, AppendedFileFollowsTheModel) {
  const TempFile first(SmallCIF("first", 10.0f, "P 1"));
  const Imported base = Import(first.path(), kFileTypeCIF);
  ASSERT_EQ(base.status, 0);
  AtomArray atoms = base.atoms;
  BondList bonds = base.bonds;
  ASSERT_EQ(bonds.size(), 1);
  std::string text = SmallCIF("second", 10.0f, "P 1");
  text.replace(text.find("C1 C"), 4, "N1 N");
  const TempFile second(text);
  const std::string path = second.path() + ".cif";
  std::filesystem::copy_file(second.path(), path);
  int status = -1;
  ImportAndAppendStructure(path, atoms, bonds, status);
  std::filesystem::remove(path);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(atoms.size(), 4);
  ASSERT_EQ(bonds.size(), 2);
  EXPECT_EQ(bonds(2).atom1 + bonds(2).atom2, 3 + 4);
  for (const ATOM_TYPE& a : atoms) EXPECT_GT(a.spcode, 0);
  EXPECT_NE(atoms(1).spcode, atoms(3).spcode);  // C and N
}

}  // namespace
}  // namespace ket
