#include "core/files/cif_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/text/text.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/files/cif_test_files.hpp"

namespace ket {
namespace {

using test::ReadCIFPath;
using test::ReadCIFText;

// Published CIFs against gemmi's reading of the same files: cell, operators as a set, labels,
// coordinates, occupancy x site factor (cctbx's scatterer weight) and displacement parameters.
TEST(CIFReader, PublishedStructuresAgreeWithReferenceReaders) {
  test::PrepareCIFReading();
  for (const char* name : {"sucrose", "sh2185", "alga", "phos", "cssncl3", "malbac", "1519159", "2242624", "test01"}) {
    SCOPED_TRACE(name);
    const test::CIFReading reading = ReadCIFPath(test::StructureFilePath(std::string(name) + ".cif"));
    const test::ReferenceStructure ref = test::ReadReference(test::StructureFilePath(std::string(name) + "_reference.txt"));
    ASSERT_EQ(reading.blocks, 1);
    EXPECT_FALSE(reading.statuses(1).error) << reading.statuses(1).message;
    const CRYSTAL_PHASE_TYPE& phase = reading.phases(1);
    test::ExpectMatchesReference(phase, ref, 1e-5f);

    // Occupancy x site factor, the site factors found as the import finds them from the group
    // and cell read.
    SetCurrentCell(phase.cell.params);
    CellRecord record;
    for (int i = 1; i <= 6; ++i) record(i) = phase.cell.params[static_cast<std::size_t>(i - 1)];
    SetCellFromRecord(record);
    SetModelSpaceGroup(phase.spacegroup);
    AtomArray atoms;
    AssignAtomArray(atoms, phase.atoms);
    ApplySiteSymmetry(atoms, false);
    ASSERT_EQ(AtomCount(atoms), static_cast<int>(ref.sites.size()));
    for (int i = 1; i <= AtomCount(atoms); ++i) {
      EXPECT_NEAR(atoms(i).occ * atoms(i).sitefac, ref.sites[static_cast<std::size_t>(i - 1)].weight, 1e-4f)
          << ref.sites[static_cast<std::size_t>(i - 1)].label;
    }
  }
}

TEST(CIFReader, CoordinateUncertaintiesAreKept) {
  test::PrepareCIFReading();
  const test::CIFReading reading = ReadCIFPath(test::StructureFilePath("sucrose.cif"));
  const ATOM_TYPE& o1 = reading.phases(1).atoms(1);  // O1 0.36906(4) 0.53931(3) 0.37832(2)
  EXPECT_NEAR(o1.sxyz[0], 0.00004f, 1e-9f);
  EXPECT_NEAR(o1.sxyz[1], 0.00003f, 1e-9f);
  EXPECT_NEAR(o1.sxyz[2], 0.00002f, 1e-9f);
}

TEST(CIFReader, MacromolecularCIFGivesNoAtoms) {
  test::PrepareCIFReading();
  const test::CIFReading reading = ReadCIFPath(test::StructureFilePath("5i55.cif"));
  ASSERT_EQ(reading.blocks, 1);
  EXPECT_EQ(AtomCount(reading.phases(1).atoms), 0);
  EXPECT_TRUE(reading.statuses(1).error);
  EXPECT_EQ(reading.statuses(1).code, kCIFNoStructure);
  EXPECT_EQ(reading.statuses(1).message, "Problems reading a CIF file: no structure found!");
}


const char* const kAtomLoop =
    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";

// Status of block 1 for small blocks: the message and code the Part's reader gives.
TEST(CIFReader, BlockStatuses) {
  test::PrepareCIFReading();
  struct Case {
    std::string text;
    bool error;
    bool warning;
    int code;
    std::string message;
  };
  const std::string cell = "_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n_cell_angle_alpha 90\n"
                           "_cell_angle_beta 100\n_cell_angle_gamma 90\n";
  const std::string atoms = std::string(kAtomLoop) + "C1 C 0.1 0.2 0.3\n";
  const Case cases[] = {
      {"", true, false, kCIFNoStructure, "Problems reading a CIF file: no structure found!"},
      {"data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 21/c'\n", false, true, kCIFNoStructure,
       "Problems reading a CIF file: no structure found!"},
      {"data_x\n" + cell + atoms, false, true, kCIFMissingSpaceGroup, "Missing space group!"},
      {"data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 21/q'\n" + atoms, false, true, kCIFUnknownSpaceGroup,
       "Unknown space group name: P 21/q"},
      {"data_x\n_symmetry_space_group_name_H-M 'P 21/c'\n" + atoms, false, true, kCIFCellProblem,
       "Missing cell parameters"},
      {"data_x\n" + cell + "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,y+1/3,-z\n" + atoms, false, true, 0,
       "Unrecognized space group: symmetry operators from CIF file are used"},
      {"data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 1'\n" + kAtomLoop + "C1 C 0.1 0.2 ?\nC2 C 0.1 0.2 0.3\n",
       false, true, 0, "Atom site C1 has no z coordinate: it is left out"},
      {"\x01\x02\xff\xfe binary\x00junk\n\x89PNG\r\n\x1a\n", true, false, kCIFNoStructure,
       "Problems reading a CIF file: no structure found!"},
      {"data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 1'\nloop_\n_atom_site_label\n_atom_site_fract_x\n", false,
       true, kCIFNoStructure, "Problems reading a CIF file: no structure found!"},
      // A cell the file does not fully state is refused: a second value, one that is no number, or
      // one that the space group cannot supply.
      {"data_x\n" + cell + "_cell_length_a 9\n_symmetry_space_group_name_H-M 'P 21/c'\n" + atoms, true, false, 0,
       "Cell parameter _cell_length_a given twice in a CIF block (line 8)"},
      {"data_x\n_cell_length_a nan\n" + cell.substr(cell.find("_cell_length_b")) +
           "_symmetry_space_group_name_H-M 'P 21/c'\n" + atoms,
       true, false, 0, "Cell parameter _cell_length_a cannot be read: nan (line 2)"},
      {"data_x\n_cell_length_a 5\n_cell_length_b 6\n_symmetry_space_group_name_H-M 'P 21/c'\n" + atoms, true, false,
       kCIFCellProblem, "Reading cell from CIF failed: parameters are missing that the space group does not fix"},
      {"data_x\n_cell_length_a 5\n_cell_length_c 7\n_symmetry_space_group_name_H-M 'P 4'\n" + atoms, false, false, 0,
       ""},
      {"data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 21/c'\n" + atoms + "C2 C 0.4\n", true, false, 0,
       "CIF loop row cut short at line 16: 3 of 5 values"},
      // A line beyond the reader's width would lose its values; a long comment loses nothing.
      {"data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 21/c'\n_chemical_name_common " + std::string(300, 'x') +
           "\n" + atoms,
       true, false, 0, "Line 9 of the CIF is longer than 200 characters, the reader's limit"},
      {"data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 21/c'\n#" + std::string(300, 'x') + "\n" + atoms, false,
       false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const test::CIFReading reading = ReadCIFText(c.text);
    ASSERT_EQ(reading.blocks, 1);
    const ERROR_TYPE& status = reading.statuses(1);
    EXPECT_EQ(status.error, c.error);
    EXPECT_EQ(status.warning, c.warning);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.message, c.message);
  }
}

TEST(CIFReader, EmptyFileGivesOneDefaultRecord) {
  test::PrepareCIFReading();
  const test::CIFReading reading = ReadCIFText("");
  ASSERT_EQ(reading.blocks, 1);
  EXPECT_EQ(AtomCount(reading.phases(1).atoms), 0);
  EXPECT_EQ(reading.phases(1).cell.params, (CellParameters{10, 10, 10, 90, 90, 90}));
  EXPECT_EQ(TrimmedText(reading.phases(1).name), "");
  EXPECT_FALSE(PhaseHasSpaceGroup(reading.phases(1)));
}

TEST(CIFReader, BlocksCellsAndGroups) {
  test::PrepareCIFReading();
  const std::string atoms = std::string(kAtomLoop) + "C1 C 0.1 0.2 0.3\n";
  std::string text;
  // Twelve blocks: the record vector grows beyond its first ten.
  for (int k = 1; k <= 12; ++k) text += "data_b" + std::to_string(k) + "\n_cell_length_a " + std::to_string(k) + "\n";
  text += "data_tetragonal\n_cell_length_a 5.0\n_cell_length_c 7.0\n_symmetry_space_group_name_H-M 'P 4'\n" + atoms;
  text += "data_unknown_group\n_cell_length_a 5.0\n_cell_length_b 6.0\n" + atoms;
  text += "data_rhombohedral_on_hexagonal\n_cell_length_a 8\n_cell_length_b 8\n_cell_length_c 20\n"
          "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 120\n"
          "_symmetry_space_group_name_H-M 'R -3 :R'\n" + atoms;
  const test::CIFReading reading = ReadCIFText(text);
  ASSERT_EQ(reading.blocks, 15);
  EXPECT_EQ(TrimmedText(reading.phases(12).name), "data_b12");
  EXPECT_EQ(reading.phases(12).cell.params[0], 12.0f);
  EXPECT_EQ(reading.phases(13).cell.params, (CellParameters{5, 5, 7, 90, 90, 90}));
  EXPECT_FALSE(reading.statuses(13).warning || reading.statuses(13).error);
  EXPECT_EQ(reading.phases(14).cell.params, (CellParameters{5, 6, 10, 90, 90, 90}));
  EXPECT_EQ(reading.statuses(14).code, kCIFMissingSpaceGroup);
  // A rhombohedral symbol with a hexagonal cell: the record carries the hexagonal setting that
  // the coordinates were read in.
  const CRYSTAL_PHASE_TYPE& r = reading.phases(15);
  EXPECT_NE(r.spacegroup.hmSymbol.find(":H"), std::string::npos) << r.spacegroup.hmSymbol;
  EXPECT_EQ(r.cell.params, (CellParameters{8, 8, 20, 90, 90, 120}));
}

// Isotropic and anisotropic displacement forms, occupancies, elements from labels.
TEST(CIFReader, DisplacementParameters) {
  test::PrepareCIFReading();
  const std::string text =
      "data_x\n_cell_length_a 10\n_cell_length_b 10\n_cell_length_c 10\n_cell_angle_alpha 90\n"
      "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\n"
      "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
      "_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n_atom_site_occupancy\n"
      "C1 0.1 0.1 0.1 0.05 . 0.5\n"
      "O2 0.2 0.2 0.2 2.0 Biso ?\n"
      "N3 0.3 0.3 0.3 ? Uani 1\n"
      "Xq4 0.4 0.4 0.4 ? . 1\n"
      "loop_\n_atom_site_aniso_label\n_atom_site_aniso_B_11\n_atom_site_aniso_B_22\n_atom_site_aniso_B_33\n"
      "_atom_site_aniso_B_12\n_atom_site_aniso_B_13\n_atom_site_aniso_B_23\n"
      "n3 4.0 4.0 4.0 0 0 0\n"
      "Q9 1 1 1 0 0 0\n";
  const test::CIFReading reading = ReadCIFText(text);
  const AtomArray& a = reading.phases(1).atoms;
  ASSERT_EQ(AtomCount(a), 4);
  EXPECT_FLOAT_EQ(a(1).biso, 3.947842f);  // 0.05 x 8 x 9.869605
  EXPECT_EQ(a(1).occ, 0.5f);
  EXPECT_EQ(a(2).biso, 2.0f);  // declared Biso in the U column: taken as B
  EXPECT_EQ(a(2).occ, 1.0f);
  // B form: beta_ij = B_ij a*_i a*_j / 4, and B_eq from the betas.
  EXPECT_NEAR(a(3).aniso[0], 0.01f, 1e-7f);
  EXPECT_NEAR(a(3).biso, 4.0f, 1e-4f);
  EXPECT_EQ(ElementSymbolByIndex(a(3).elem), ElementSymbolByIndex(ElementIndexBySymbol4("N")));
  EXPECT_EQ(a(1).elem, a(1).spcode);
  EXPECT_EQ(a(4).elem, 0);  // "Xq" names no element
  EXPECT_EQ(a(4).biso, 1.0f);
}

TEST(CIFReader, AnisoRowWithUnknownValue) {
  test::PrepareCIFReading();
  const std::string text = "data_x\n_cell_length_a 10\n_cell_length_b 10\n_cell_length_c 10\n"
                           "_symmetry_space_group_name_H-M 'P 1'\n" + std::string(kAtomLoop) +
                           "C1 C 0.1 0.1 0.1\nloop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n"
                           "_atom_site_aniso_U_22\n_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n"
                           "_atom_site_aniso_U_13\n_atom_site_aniso_U_23\nC1 0.01 ? 0.02 0 0 0\n";
  const test::CIFReading reading = ReadCIFText(text);
  const AtomArray& a = reading.phases(1).atoms;
  ASSERT_EQ(AtomCount(a), 1);
  EXPECT_EQ(a(1).aniso[0], 0.0f);
  EXPECT_EQ(a(1).aniso[1], 0.0f);
  EXPECT_EQ(a(1).aniso[2], 0.0f);  // never copied
  EXPECT_EQ(a(1).biso, 3.0f);      // carbon's default
}

TEST(CIFReader, TooManyOperatorsAreRefused) {
  test::PrepareCIFReading();
  std::string text = "data_x\n_cell_length_a 10\n_cell_length_b 10\n_cell_length_c 10\n"
                     "_symmetry_space_group_name_H-M 'P -1'\nloop_\n_symmetry_equiv_pos_as_xyz\n";
  for (int k = 0; k < 200; ++k) text += "x,y,z+" + std::to_string(k) + "/200\n";
  text += std::string(kAtomLoop) + "C1 C 0.1 0.1 0.1\n";
  const test::CIFReading reading = ReadCIFText(text);
  EXPECT_TRUE(reading.statuses(1).error);
  EXPECT_EQ(reading.statuses(1).code, kCIFTooManyOperators);
  EXPECT_EQ(reading.phases(1).spacegroup.numOperators, 2);  // from the symbol
}

TEST(CIFReader, StrictOptionTurnsWarningsIntoErrors) {
  test::PrepareCIFReading();
  const std::string text = "data_x\n" + std::string(kAtomLoop) + "C1 C 0.1 0.2 0.3\n";
  EXPECT_TRUE(ReadCIFText(text).statuses(1).warning);
  EXPECT_TRUE(ReadCIFText(text, false, {10, 10, 10, 90, 90, 90}, "Strict").statuses(1).error);
}

// Fractional coordinates of another cell come back in the current cell; Cartesian ones are
// fractionalised with a along x and moved so that their centroid lies in the cell.
TEST(CIFReader, CoordinatesInTheCurrentCell) {
  test::PrepareCIFReading();
  const std::string head = "data_x\n_cell_length_a 5\n_cell_length_b 10\n_cell_length_c 20\n"
                           "_symmetry_space_group_name_H-M 'P 1'\n";
  const test::CIFReading fractional =
      ReadCIFText(head + kAtomLoop + "C1 C 0.5 0.5 0.5\n", true, {10, 10, 10, 90, 90, 90});
  const ATOM_TYPE& a = fractional.phases(1).atoms(1);
  EXPECT_NEAR(a.xyz[0], 0.25f, 1e-5f);
  EXPECT_NEAR(a.xyz[1], 0.5f, 1e-5f);
  EXPECT_NEAR(a.xyz[2], 1.0f, 1e-5f);
  const test::CIFReading cartesian = ReadCIFText(
      head + "loop_\n_atom_site_label\n_atom_site_Cartn_x\n_atom_site_Cartn_y\n_atom_site_Cartn_z\nC1 -1 12 4\n");
  const ATOM_TYPE& c = cartesian.phases(1).atoms(1);
  EXPECT_NEAR(c.xyz[0], 0.8f, 1e-5f);
  EXPECT_NEAR(c.xyz[1], 0.2f, 1e-5f);
  EXPECT_NEAR(c.xyz[2], 0.2f, 1e-5f);
}

// Input that no CIF writer makes: a line far beyond any record length, bad numbers, a loop
// whose rows end early. The reader ends with a message and keeps what it could read.
TEST(CIFReader, HostileInput) {
  test::PrepareCIFReading();
  const std::string endless = "data_a\n_cell_length_a " + std::string(3 << 20, '7') + "\ndata_b\n_cell_length_a 9\n";
  const test::CIFReading long_line = ReadCIFText(endless);
  ASSERT_EQ(long_line.blocks, 2);
  EXPECT_EQ(long_line.phases(2).cell.params[0], 9.0f);
  EXPECT_EQ(long_line.statuses(1).code, kCIFNoStructure);

  const test::CIFReading bad_numbers = ReadCIFText(
      "data_x\n_cell_length_a abc\n_cell_length_b 1e999\n_symmetry_space_group_name_H-M 'P 1'\n"
      "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
      "C1 x1 0.5 0.5\nC2 0.1 0.2");
  ASSERT_EQ(bad_numbers.blocks, 1);
  const AtomArray& atoms = bad_numbers.phases(1).atoms;
  ASSERT_EQ(AtomCount(atoms), 1);  // the second row ends before its z
  EXPECT_EQ(atoms(1).xyz[0], 0.0f);
  for (float p : bad_numbers.phases(1).cell.params) EXPECT_TRUE(std::isfinite(p)) << p;

  std::string many;
  for (int k = 0; k < 1200; ++k) many += "data_\n";
  const test::CIFReading blocks = ReadCIFText(many);
  ASSERT_EQ(blocks.blocks, 1000);
  EXPECT_EQ(blocks.statuses(1000).code, kCIFTooManyBlocks);
}

TEST(CIFReader, DummyAtomsLoseTheirElement) {
  test::PrepareCIFReading();
  const std::string text = "data_x\n_cell_length_a 10\n_symmetry_space_group_name_H-M 'P 1'\n"
                           "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                           "_atom_site_fract_z\n_atom_site_calc_flag\n"
                           "C1 C ? 0 0 d\nC2 C 0.1 0 0 d\nC3 C 0.2 0 0 dum\n";
  CrystalPhaseVector phases;
  ErrorStatusVector statuses;
  int blocks = 0;
  const int unit = UnitNewNumber();
  UnitOpenSpec how;
  how.status = "old";
  ASSERT_EQ(UnitOpen(unit, test::WriteTemporaryFile("dummy.cif", text), how), iostat::kOk);
  ReadCIFStructures(unit, phases, blocks, false, CellParameters{10, 10, 10, 90, 90, 90}, statuses, std::nullopt, true);
  UnitClose(unit, true);
  const AtomArray& atoms = phases(1).atoms;
  ASSERT_EQ(AtomCount(atoms), 2);
  EXPECT_GT(atoms(1).spcode, 0);  // C2: the flag of its own row counts, not that of row 2
  EXPECT_EQ(atoms(2).spcode, 0);
}

}  // namespace
}  // namespace ket
