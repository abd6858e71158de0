#include "core/files/pdb_files.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/files/structure_file_fixtures.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::OpenedFile;
using test::TempFile;

struct PdbRead {
  AtomArray atoms;
  BondList bonds;
  int bondsGiven = 0;
  std::array<float, 6> cell = {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f};
  std::string symbol;
  ERROR_TYPE error;
  PdbResidueArray residues;
  int secondaryCount = 0;
  SecondaryStructureList secondary;
};

PdbRead ReadPdbFile(const std::string& path, bool cellSet = false, bool withResidues = false) {
  PdbRead r;
  OpenedFile file(path);
  EXPECT_TRUE(file.ok()) << path;
  if (withResidues) {
    ReadPDBStructure(file.unit(), r.cell, cellSet, r.atoms, r.bonds, r.bondsGiven, r.symbol, r.error, &r.residues,
                     &r.secondaryCount, &r.secondary);
  } else {
    ReadPDBStructure(file.unit(), r.cell, cellSet, r.atoms, r.bonds, r.bondsGiven, r.symbol, r.error);
  }
  return r;
}

PdbRead ReadPdbText(const std::string& text, bool cellSet = false, bool withResidues = false) {
  TempFile file(text);
  return ReadPdbFile(file.path(), cellSet, withResidues);
}

// An atom line laid out by its columns.
std::string AtomLine(std::string_view record, int serial, std::string_view name, char altloc, std::string_view residue,
                     char chain, int number, float x, float y, float z, std::string_view occupancy = "  1.00",
                     std::string_view element = "") {
  std::string line = std::string(record) + std::string(80, ' ');
  const auto put = [&line](int column, std::string_view text) { line.replace(column - 1, text.size(), text); };
  const std::string s = std::to_string(serial);
  put(12 - static_cast<int>(s.size()), s);
  put(13, name);
  line[16] = altloc;
  put(18, residue);
  line[21] = chain;
  const std::string n = std::to_string(number);
  put(27 - static_cast<int>(n.size()), n);
  const auto coordinate = [](float v) {
    std::string t = std::to_string(v);
    t = t.substr(0, t.find('.') + 4);
    return std::string(8 - t.size(), ' ') + t;
  };
  put(31, coordinate(x));
  put(39, coordinate(y));
  put(47, coordinate(z));
  put(55, occupancy);
  put(61, " 20.00");
  put(77, element);
  return TrimmedText(line) + "\n";
}

class PdbFiles : public ::testing::Test {
 protected:
  void SetUp() override { test::LoadStructureFileTables(); }
};

// Every PDB fixture read as gemmi reads it: cell, group (as operators), labels, elements,
// coordinates (fractional, or Cartesian for a file without CRYST1), occupancy and B.
TEST_F(PdbFiles, FixturesAgreeWithGemmi) {
  const auto reference = test::ReadStructureReference();
  for (const std::string name : {"rnase_model_cut.pdb", "1sar_cut.pdb", "1mgw_cut.pdb", "3a5e_cut.pdb", "beta_cut.pdb",
                                 "blip_cut.pdb", "gamma_model_cut.pdb", "1DRF_cut.pdb", "heavy_atoms.pdb",
                                 "pdb1gdr.ent"}) {
    SCOPED_TRACE(name);
    const test::ReferenceStructure& ref = reference.at(name);
    const PdbRead r = ReadPdbFile(test::kStructureFiles + name);
    ASSERT_FALSE(r.error.error) << r.error.message;
    if (ref.hasCell) {
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.cell[static_cast<std::size_t>(k)], ref.cell[static_cast<std::size_t>(k)], 1e-3);
    } else {
      EXPECT_TRUE(PdbCellMissing(r.cell));
    }
    EXPECT_EQ(TrimmedText(r.symbol), ref.symbol.empty() && !ref.hasCell ? "P 1" : ref.symbol);
    if (!ref.operators.empty()) {
      const SPACEG_TYPE group = GetSpaceGroup(TrimmedText(r.symbol));
      std::vector<SymOp> ops(ref.operators.size());
      for (std::size_t k = 0; k < ops.size(); ++k) SymOpFromText(ref.operators[k], ops[k]);
      EXPECT_TRUE(OperatorSetsEqual(group.numOperators, {&group.operators(1), static_cast<std::size_t>(group.numOperators)},
                                    static_cast<int>(ops.size()), ops));
    }
    ASSERT_EQ(AtomCount(r.atoms), static_cast<int>(ref.atoms.size()));
    const double tolerance = ref.hasCell ? 1e-4 : 1e-3;
    for (int i = 1; i <= AtomCount(r.atoms); ++i) {
      const ATOM_TYPE& a = r.atoms(i);
      const test::ReferenceAtom& e = ref.atoms[static_cast<std::size_t>(i - 1)];
      SCOPED_TRACE(e.label);
      EXPECT_EQ(TrimmedText(a.label), e.label);
      EXPECT_TRUE(EqualNoCase(ElementSymbolByIndex(a.elem), e.element)) << ElementSymbolByIndex(a.elem);
      EXPECT_EQ(a.spcode, a.elem);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], e.xyz[static_cast<std::size_t>(k)], tolerance);
      EXPECT_NEAR(a.occ * a.sitefac, e.weight, 1e-4);
      EXPECT_NEAR(a.biso, e.b, 1e-3);
    }
  }
}

// The cut 1DRF file keeps the CONECT records among its hetero groups: more than half an atom's
// worth, so the bonds come from the file.
TEST_F(PdbFiles, ConectRecordsOfARealFileGiveItsBonds) {
  const PdbRead r = ReadPdbFile(test::kStructureFiles + "1DRF_cut.pdb");
  EXPECT_EQ(r.bondsGiven, -1);
  EXPECT_GT(BondCount(r.bonds), 0);
  for (const BOND_TYPE& b : r.bonds) {
    EXPECT_NE(b.atom1, b.atom2);
    EXPECT_FLOAT_EQ(b.sigma, 0.03f);
  }
}

TEST_F(PdbFiles, CellFromCryst1OrMissingAndScaleOnlyWhenComplete) {
  const std::string cryst = "CRYST1   10.000   20.000   40.000  90.00  90.00  90.00 P 21 21 21    4\n";
  const std::string scale = "SCALE1      0.200000  0.000000  0.000000        0.50000\n"
                            "SCALE2      0.000000  0.100000  0.000000        0.00000\n";
  const std::string scale3 = "SCALE3      0.000000  0.000000  0.050000        0.00000\n";
  const std::string atom = AtomLine("ATOM  ", 1, " CA ", ' ', "ALA", 'A', 1, 1.0f, 2.0f, 4.0f);
  struct Case {
    std::string text;
    bool cellSet;
    std::array<float, 6> cell;
    std::array<float, 3> xyz;
  };
  const std::vector<Case> cases = {
      {atom, false, kPdbMissingCell, {1.0f, 2.0f, 4.0f}},                             // no cell: Cartesian as read
      {cryst + atom, false, {10, 20, 40, 90, 90, 90}, {0.1f, 0.1f, 0.1f}},            // CRYST1
      {cryst + atom, true, {10, 11, 12, 90, 90, 90}, {0.1f, 2.0f / 11, 4.0f / 12}},  // the caller's cell
      {cryst + scale + atom, false, {10, 20, 40, 90, 90, 90}, {0.1f, 0.1f, 0.1f}},    // SCALE1-2 only: ignored
      {cryst + scale + scale3 + atom, true, {10, 11, 12, 90, 90, 90}, {0.7f, 0.2f, 0.2f}},  // SCALE wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PdbRead r = ReadPdbText(c.text, c.cellSet);
    ASSERT_FALSE(r.error.error);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.cell[static_cast<std::size_t>(k)], c.cell[static_cast<std::size_t>(k)], 1e-5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.atoms(1).xyz[k], c.xyz[static_cast<std::size_t>(k)], 1e-5);
  }
  EXPECT_EQ(TrimmedText(ReadPdbText(cryst + atom).symbol), "P 21 21 21");
  EXPECT_EQ(TrimmedText(ReadPdbText(atom).symbol), "P 1");
}

TEST_F(PdbFiles, AtomFieldsOccupancyAltlocAndElement) {
  const std::string text = AtomLine("ATOM  ", 7, " CA ", 'b', "ALA", 'A', 12, 1, 2, 3, "  0.00") +
                           AtomLine("HETATM", 8, "FE  ", ' ', "HEM", 'A', 13, 1, 2, 3, "      ") +
                           AtomLine("HETATM", 9, "FE  ", ' ', "HEM", 'A', 13, 1, 2, 3, "  0.25", "FE") +
                           AtomLine("ATOM  ", 10, "1HB ", ' ', "ALA", 'A', 12, 1, 2, 3);
  const PdbRead r = ReadPdbText(text);
  ASSERT_EQ(AtomCount(r.atoms), 4);
  EXPECT_EQ(r.atoms(1).occ, 1.0f);  // 0.00 and blank read as full occupancy
  EXPECT_EQ(r.atoms(2).occ, 1.0f);
  EXPECT_EQ(r.atoms(3).occ, 0.25f);
  EXPECT_EQ(r.atoms(1).altloc, 'b');
  EXPECT_EQ(r.atoms(2).altloc, 0);
  EXPECT_EQ(r.atoms(1).biso, 20.0f);
  const std::vector<std::string> elements = {"C", "Fe", "Fe", "H"};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(ElementSymbolByIndex(r.atoms(i).elem), elements[static_cast<std::size_t>(i - 1)]);
  EXPECT_EQ(TrimmedText(r.atoms(1).label), "CA");
}

// Chains and labels with the residue data: standard residues and waters without a chain get A and
// W, hetero groups letters after the file's highest chain in order of appearance, unknown residues
// the letter after those.
TEST_F(PdbFiles, ResidueLabelsAndChainLetters) {
  const std::string text =
      AtomLine("ATOM  ", 1, " CA ", 'B', "ALA", 'A', 12, 1, 2, 3) + AtomLine("ATOM  ", 2, " CA ", ' ', "GLY", 'B', 5, 1, 2, 3) +
      AtomLine("HETATM", 3, " S  ", ' ', "SO4", ' ', 201, 1, 2, 3) + AtomLine("HETATM", 4, " C1 ", ' ', "GOL", ' ', 202, 1, 2, 3) +
      AtomLine("HETATM", 5, " C  ", ' ', "UNK", ' ', 203, 1, 2, 3) + AtomLine("ATOM  ", 6, " N  ", ' ', "ALA", ' ', 1, 1, 2, 3) +
      AtomLine("HETATM", 7, " O1 ", ' ', "GOL", ' ', 202, 1, 2, 3);
  const PdbRead r = ReadPdbText(text, false, true);
  ASSERT_EQ(AtomCount(r.atoms), 7);
  const std::vector<std::string> labels = {"CA/B_ALA_12_A", "CA_GLY_5_B", "S_SO4_201_C", "C1_GOL_202_D",
                                           "C_UNK_203_E",   "N_ALA_1_A",  "O1_GOL_202_D"};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(TrimmedText(r.atoms(i).label), labels[static_cast<std::size_t>(i - 1)]);
  EXPECT_EQ(r.residues(1).altloc, 'B');
  EXPECT_EQ(r.residues(1).record, 'A');
  EXPECT_EQ(r.residues(3).record, 'H');
  // A water without a chain is chain W, which then counts as the highest chain of the file; HOH
  // is the first name of the hetero list.
  const PdbRead water = ReadPdbText(AtomLine("HETATM", 1, " O  ", ' ', "HOH", ' ', 301, 1, 2, 3) +
                                        AtomLine("HETATM", 2, " S  ", ' ', "SO4", ' ', 201, 1, 2, 3),
                                    false, true);
  EXPECT_EQ(TrimmedText(water.atoms(1).label), "O_HOH_301_W");
  EXPECT_EQ(TrimmedText(water.atoms(2).label), "S_SO4_201_Y");
  // More distinct hetero groups than letters after the highest chain: the list takes them all and
  // the groups beyond the last printable character keep a blank chain.
  std::string many;
  for (int k = 0; k < 150; ++k) {
    const std::string name = {static_cast<char>('A' + k / 26 % 26), static_cast<char>('A' + k % 26), 'X'};
    many += AtomLine("HETATM", k + 1, " C  ", ' ', name, ' ', k + 1, 1, 2, 3);
  }
  const PdbRead hetero = ReadPdbText(many, false, true);
  ASSERT_EQ(AtomCount(hetero.atoms), 150);
  EXPECT_EQ(hetero.residues(1).chain, 'A');
  EXPECT_EQ(hetero.residues(62).chain, '~');
  EXPECT_EQ(hetero.residues(63).chain, ' ');
  EXPECT_EQ(TrimmedText(hetero.atoms(150).label), "C_FTX_150_");
}

// Bonds come from CONECT only when they outnumber half the atoms; a CONECT naming an atom that
// comes later in the file is ignored for that atom.
TEST_F(PdbFiles, ConectBondsNeedMoreThanHalfTheAtoms) {
  std::string atoms;
  for (int i = 1; i <= 10; ++i) atoms += AtomLine("HETATM", i, " C  ", ' ', "LIG", 'A', 1, 1.5f * i, 0, 0);
  const auto conect = [](int a, int b) {
    return "CONECT" + std::string(5 - std::to_string(a).size(), ' ') + std::to_string(a) +
           std::string(5 - std::to_string(b).size(), ' ') + std::to_string(b) + "\n";
  };
  std::string five;
  for (int i = 1; i <= 5; ++i) five += conect(i, i + 1);
  EXPECT_EQ(ReadPdbText(atoms + five).bondsGiven, 0);
  EXPECT_EQ(BondCount(ReadPdbText(atoms + five).bonds), 0);
  const PdbRead six = ReadPdbText(atoms + five + conect(6, 7));
  EXPECT_EQ(six.bondsGiven, -1);
  EXPECT_EQ(BondCount(six.bonds), 6);
  // CONECT before the atoms it names: nothing to join.
  EXPECT_EQ(BondCount(ReadPdbText(five + conect(6, 7) + atoms).bonds), 0);
}

TEST_F(PdbFiles, HelixAndSheetRecords) {
  const std::string text = "HELIX    1   1 ALA A   12  GLY A   20  1\n"
                           "SHEET    1   A 2 VAL B  30  LEU B  35  0\n"
                           "HELIX    2   2 ALA A   40  GLY A    X  1\n" +
                           AtomLine("ATOM  ", 1, " CA ", ' ', "ALA", 'A', 12, 1, 2, 3);
  const PdbRead r = ReadPdbText(text, false, true);
  ASSERT_EQ(r.secondaryCount, 2);  // the helix without a readable end is dropped
  ASSERT_EQ(SecondaryStructureCount(r.secondary), 2);
  EXPECT_EQ(r.secondary(1).kind, 'H');
  EXPECT_EQ(r.secondary(1).chain, 'A');
  EXPECT_EQ(r.secondary(1).first, 12);
  EXPECT_EQ(r.secondary(1).last, 20);
  EXPECT_EQ(r.secondary(2).kind, 'S');
  EXPECT_EQ(r.secondary(2).chain, 'B');
  EXPECT_EQ(r.secondary(2).first, 30);
  EXPECT_EQ(r.secondary(2).last, 35);
}

TEST_F(PdbFiles, SecondaryStructureListResizing) {
  SecondaryStructureList list;
  EXPECT_EQ(SecondaryStructureCount(list), 0);
  EnsureSecondaryStructureCapacity(list, 1);
  EXPECT_EQ(SecondaryStructureCount(list), kSecondaryStructureStep);
  list(3).first = 7;
  ResizeSecondaryStructureList(list, 3);
  EXPECT_EQ(list(3).first, 7);
  ResizeSecondaryStructureList(list, 4, false);
  EXPECT_EQ(list(3).first, 0);
  ResizeSecondaryStructureList(list, 0);
  EXPECT_FALSE(list.allocated());
}

// Broken files end with a message, never with phantom atoms or a crash.
TEST_F(PdbFiles, BrokenFilesGiveClearMessages) {
  const std::string good = AtomLine("ATOM  ", 1, " CA ", ' ', "ALA", 'A', 1, 1, 2, 3);
  std::string junk = "ATOM  ";
  for (int k = 0; k < 3000; ++k) junk.push_back(static_cast<char>((k * 37) % 256));
  struct Case {
    std::string text;
    std::string message;
    int atoms;
  };
  const std::vector<Case> cases = {
      {"", "Cannot read this PDB file", -1},
      {"HEADER    NOTHING\nREMARK   1\n", "Cannot read this PDB file", -1},
      {good + "ATOM      2  CB  ALA A   1       1.000   x.000   3.000\n", "Error on reading line 2 of PDB file", 1},
      {"REMARK\n" + good + "ATOM   ***  CB  ALA A   1       1.000   2.000   3.000\n", "Error on reading line 3 of PDB file", 1},
      {good + "ATOM  \n", "Error on reading line 2 of PDB file", 1},  // truncated atom line
      {junk + "\n" + good, "Error on reading line 1 of PDB file", 0},
      {"CRYST1   10.000   10.000   10.000  90.00  90.00  90.00 P 1\n" + good +
           "CRYST1   20.000   20.000   20.000  90.00  90.00  90.00 P 1\n",
       "Second CRYST1 record on line 3 of PDB file", 1},
      {good + good.substr(0, good.size() - 1) + std::string(500, '7') + "\n",
       "Line 2 of PDB file is longer than 500 characters", 1},
      // ATOM with other characters in columns 5-6 is no atom line: no atoms at the origin.
      {good + "ATOMXX    2  CB  ALA A   1       1.000   2.000   3.000\n", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const PdbRead r = ReadPdbText(c.text);
    EXPECT_EQ(r.error.error, !c.message.empty());
    EXPECT_EQ(r.error.message, c.message);
    if (c.atoms >= 0) {
      EXPECT_EQ(AtomCount(r.atoms), c.atoms);
    }
  }
}

class PdbWriter : public PdbFiles {
 protected:
  void SetUp() override {
    PdbFiles::SetUp();
    testing_species::SetSpecies({{"H", 1}, {"C", 6}, {"N", 7}, {"O", 8}, {"S", 16}, {"Cl", 17}, {"Xe", 54}});
  }
};

// The writer's columns on the smallest model, and the occupancy column holding occupancy x site
// factor, so that partial occupancies survive an export.
TEST_F(PdbWriter, ColumnsOfAOneAtomFile) {
  AtomArray atoms(2);
  atoms(1) = test::TestAtom("C", 0, 0, 0, "C1");
  atoms(2) = test::TestAtom("Cl", 0.5f, 0.25f, 0.1f, "CL12345");
  atoms(2).occ = 0.5f;
  atoms(2).sitefac = 0.5f;
  atoms(2).biso = 3.5f;
  BondList bonds(1);
  bonds(1).atom1 = 1;
  bonds(1).atom2 = 2;
  const std::array<float, 6> cell = {10, 10, 10, 90, 90, 90};
  TempFile file;
  ASSERT_FALSE(WritePDBFile(file.path(), 0, atoms, cell, bonds, "P 1").error);
  EXPECT_EQ(file.Text(),
            "HEADER    This PDB file is created by Orba\n"
            "CRYST1   10.000   10.000   10.000  90.00  90.00  90.00 P 1\n"
            "SCALE1      0.100000  0.000000  0.000000        0.00000\n"
            "SCALE2      0.000000  0.100000  0.000000        0.00000\n"
            "SCALE3      0.000000  0.000000  0.100000        0.00000\n"
            "HETATM    1 C1   UNK     1       0.000   0.000   0.000  1.00  0.00           C\n"
            "HETATM    2 CL12 UNK     1       5.000   2.500   1.000  0.25  3.50          Cl\n"
            "CONECT    1    2\n"
            "END\n");
}

TEST_F(PdbWriter, UnwritableFileIsReportedAndNothingWritten) {
  const std::string name = test::kStructureFiles + "no_such_directory/out.pdb";
  const ERROR_TYPE error = WritePDBFile(name, 0, AtomArray(), {kPdbMissingCell}, BondList(), "P 1");
  EXPECT_TRUE(error.error);
  EXPECT_EQ(error.message, "Cannot open: " + name);
  EXPECT_FALSE(std::filesystem::exists(name));
}

// A real file written and read back: Cartesian positions, occupancies and B survive.
TEST_F(PdbWriter, RealFileRoundTrip) {
  for (const std::string name : {"1DRF_cut.pdb", "heavy_atoms.pdb"}) {
    SCOPED_TRACE(name);
    PdbRead first = ReadPdbFile(test::kStructureFiles + name);
    ASSERT_FALSE(first.error.error);
    for (ATOM_TYPE& a : first.atoms) a.spcode = test::TestSpeciesCode(ElementSymbolByIndex(a.elem));
    TempFile file;
    ASSERT_FALSE(WritePDBFile(file.path(), 0, first.atoms, first.cell, first.bonds, first.symbol).error);
    const PdbRead second = ReadPdbFile(file.path());
    ASSERT_FALSE(second.error.error);
    ASSERT_EQ(AtomCount(second.atoms), AtomCount(first.atoms));
    EXPECT_EQ(second.symbol, first.symbol);
    const Matrix33 orth = OrthMatrixAx(first.cell);
    for (int i = 1; i <= AtomCount(first.atoms); ++i) {
      const ATOM_TYPE a = TransformedAtom(first.atoms(i), orth);
      const ATOM_TYPE b = TransformedAtom(second.atoms(i), orth);
      // Three decimals of Angstrom, and the six decimals of the written SCALE records, which give
      // the fractional coordinates read back (5e-7 x 60 A x 86 A is about 2.6e-3 A).
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], b.xyz[k], 3e-3);
      EXPECT_NEAR(a.occ, b.occ, 1e-2);
      EXPECT_NEAR(a.biso, b.biso, 1e-2);
      EXPECT_EQ(b.elem, a.elem);
    }
  }
}

}  // namespace
}  // namespace ket
