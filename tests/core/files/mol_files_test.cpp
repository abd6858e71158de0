#include "core/files/mol_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/files/small_format_test_support.hpp"

namespace ket::test {
namespace {

BondPairs PairsOf(const BondList& bonds) {
  BondPairs pairs;
  for (const BOND_TYPE& b : bonds) pairs.insert({std::min(b.atom1, b.atom2), std::max(b.atom1, b.atom2)});
  return pairs;
}

class MolFilesTest : public SmallFormatTest {
 protected:
  void ReadMol(const std::string& path, std::span<const float, 6> cell = kTriclinicCell) {
    const int unit = OpenForReading(path);
    ReadMDLMolFile(unit, cell, atoms_, bonds_, error_);
  }
  void ReadMolText(const std::string& text) {
    const int unit = OpenText(text);
    ReadMDLMolFile(unit, kTriclinicCell, atoms_, bonds_, error_);
  }
  void ReadMol2Text(const std::string& text) {
    const int unit = OpenText(text);
    ReadMol2File(unit, atoms_, bonds_, group_, cell_, error_);
  }
  AtomArray atoms_;
  BondList bonds_;
  ERROR_TYPE error_;
  SPACEG_TYPE group_;
  CellParameters cell_{};
};

constexpr const char* kAtomLine = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";

std::string Molfile(const std::string& counts, int natoms, const std::string& tail) {
  std::string text = "name\n  program\n\n" + counts + "\n";
  for (int i = 0; i < natoms; ++i) text += kAtomLine;
  return text + tail;
}

// The molfile and the mol2 file of one molecule give the same atoms, the same bonds and the same
// distances, and both agree with the distances of the raw columns.
TEST_F(MolFilesTest, MolfileAndMol2OfOneMoleculeAgreeWithTheRawDistances) {
  for (const std::string name : {"mol24", "culgi_00"}) {
    SCOPED_TRACE(name);
    const RawReference ref = ReadRawReference(name + ".mol");
    ReadMol(StructureFixture(name + ".mol"));
    ASSERT_FALSE(error_.error) << error_.message;
    const AtomArray fromMol = CartesianCopy(atoms_, kTriclinicCell);
    const BondPairs molBonds = PairsOf(bonds_);

    const int unit = OpenForReading(StructureFixture(name + ".mol2"));
    ReadMol2File(unit, atoms_, bonds_, group_, cell_, error_);
    ASSERT_FALSE(error_.error) << error_.message;
    const AtomArray& fromMol2 = atoms_;

    ASSERT_EQ(AtomCount(fromMol), ref.natoms);
    ASSERT_EQ(AtomCount(fromMol2), ref.natoms);
    EXPECT_EQ(molBonds, ref.bonds);
    EXPECT_EQ(PairsOf(bonds_), ref.bonds);
    for (int i = 1; i <= ref.natoms; ++i) {
      EXPECT_EQ(fromMol(i).spcode, fromMol2(i).spcode) << i;
      EXPECT_NE(fromMol(i).spcode, 0) << i;
      for (int j = i + 1; j <= ref.natoms; ++j) {
        const float raw = ref.distances.at({i, j});
        EXPECT_NEAR(CartDistance(fromMol(i).xyz, fromMol(j).xyz), raw, 1e-3f) << i << "-" << j;
        EXPECT_NEAR(CartDistance(fromMol2(i).xyz, fromMol2(j).xyz), raw, 1e-3f) << i << "-" << j;
      }
    }
    for (const BOND_TYPE& b : bonds_) {
      EXPECT_FLOAT_EQ(b.sigma, kFileBondSigma);
      EXPECT_NEAR(b.distance, ref.distances.at({std::min(b.atom1, b.atom2), std::max(b.atom1, b.atom2)}), 1e-3f);
    }
  }
}

// An SD file is a molfile followed by data items; its first molecule is read.
TEST_F(MolFilesTest, FirstMoleculeOfAnSdFileIsRead) {
  ReadMol(StructureFixture("progesterone.sdf"));
  EXPECT_FALSE(error_.error) << error_.message;
  EXPECT_EQ(AtomCount(atoms_), 53);
  EXPECT_EQ(BondCount(bonds_), 56);
}

TEST_F(MolFilesTest, CountsLineVersionDecidesTheLayout) {
  ReadMolText(Molfile("  3  2  0  0  0  0  0  0  0  0999 V2000", 3, "  1  2  1  0\n  2  3  4  0\nM  END\n"));
  EXPECT_FALSE(error_.error) << error_.message;
  EXPECT_EQ(AtomCount(atoms_), 3);
  ASSERT_EQ(BondCount(bonds_), 2);
  EXPECT_EQ(bonds_(2).order, 2) << "aromatic bonds are stored as double";

  ReadMolText(Molfile("  1  0", 1, "M  END\n"));
  EXPECT_FALSE(error_.error) << "a short counts line is a V2000 one: " << error_.message;
  EXPECT_EQ(AtomCount(atoms_), 1);

  ReadMolText(Molfile("  3  2  0  0  0  0  0  0  0  0999 V3000", 3, "M  END\n"));
  EXPECT_TRUE(error_.error);
  EXPECT_EQ(error_.message, "File is not MDL Molfile");
}

TEST_F(MolFilesTest, BondTypesMapToOrders) {
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 1}, {6, 1}, {7, 2}, {8, 1}, {0, 1}};
  for (const auto& [type, order] : cases) {
    ReadMolText(Molfile("  2  1  0  0  0  0  0  0  0  0999 V2000", 2, "  1  2" + FormatText("(I3)", {type}) + "\nM  END\n"));
    ASSERT_EQ(BondCount(bonds_), 1) << type;
    EXPECT_EQ(bonds_(1).order, order) << "MDL bond type " << type;
  }
}

// A bond to an atom the file does not hold is a warning and is skipped; the list shrinks to
// the bonds kept.
TEST_F(MolFilesTest, BondToAMissingAtomIsSkippedWithAWarning) {
  UnitOpenSpec how;
  how.status = "replace";
  ASSERT_EQ(UnitOpen(0, Path("stderr.txt"), how), iostat::kOk);
  ReadMolText(Molfile("  4  3  0  0  0  0  0  0  0  0999 V2000", 4, "  1  2  1  0\n  1  5  1  0\n  3  4  1  0\n"));
  UnitClose(0);
  EXPECT_FALSE(error_.error) << error_.message;
  ASSERT_EQ(BondCount(bonds_), 2);
  EXPECT_EQ(PairsOf(bonds_), (BondPairs{{1, 2}, {3, 4}}));
  EXPECT_EQ(FileText(Path("stderr.txt")), "WARNING:Atom with serial #5 was not found\n");
}

// Broken files end in the reader's message, never in a crash, a hang or a huge allocation.
TEST_F(MolFilesTest, BrokenMolfilesGiveTheLineOfTheFault) {
  constexpr char kJunk[] = "\x7f" "ELF\x02\x01\x01\0\0\0\0\xff\xfe\n\x01\x02\x03";
  const std::string binaryJunk(kJunk, sizeof kJunk - 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Error on reading line 1 of MDL MolFile"},
      {"name\n  program\n", "Error on reading line 3 of MDL MolFile"},
      {binaryJunk, "Error on reading line 3 of MDL MolFile"},
      {Molfile(" 2a  0  0  0  0  0  0  0  0  0999 V2000", 0, ""), "Error on reading line 4 of MDL MolFile"},
      {Molfile("99999  0  0  0  0  0  0  0  0  0999 V2000", 2, "M  END\n"), "Error on reading line 7 of MDL MolFile"},
      {Molfile("  3  0  0  0  0  0  0  0  0  0999 V2000", 1, "    1.0000    2.0000\n"),
       "Error on reading line 6 of MDL MolFile"},
      {Molfile("  1  0  0  0  0  0  0  0  0  0999 V2000", 0, "    1.0000  ********    3.0000 C\n"),
       "Error on reading line 5 of MDL MolFile"},
      {Molfile("  1  0  0  0  0  0  0  0  0  0999 V2000", 0, "    1.0000    2.0000    3.0000  0  0\n"),
       "Error on reading line 5 of MDL MolFile"},
      {Molfile("  1  1  0  0  0  0  0  0  0  0999 V2000", 1, "  1  x  1\n"), "Error on reading line 6 of MDL MolFile"},
  };
  for (const auto& [text, message] : cases) {
    ReadMolText(text);
    EXPECT_TRUE(error_.error) << text;
    EXPECT_EQ(error_.message, message) << text;
  }
}

// The end of the file may come right after the bond block; an unknown element leaves the
// species field 0 and is no error.
TEST_F(MolFilesTest, MolfileWithoutEndLineAndWithUnknownElementIsRead) {
  ReadMolText(Molfile("  2  1  0  0  0  0  0  0  0  0999 V2000", 1,
                      "    1.5000    0.0000    0.0000 Xq  0  0  0  0  0  0  0  0  0  0  0  0\n  1  2  1  0\n"));
  EXPECT_FALSE(error_.error) << error_.message;
  ASSERT_EQ(AtomCount(atoms_), 2);
  EXPECT_EQ(TrimmedText(atoms_(2).label), "Xq");
  EXPECT_EQ(atoms_(2).spcode, 0);
  EXPECT_EQ(atoms_(1).spcode, ElementIndexBySymbol("C"));
  ASSERT_EQ(BondCount(bonds_), 1);
  EXPECT_FLOAT_EQ(bonds_(1).distance, 1.5f);
}

const std::string kMol2Head =
    "@<TRIPOS>MOLECULE\nsmall\n 3 2 0 0 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n"
    "      1 N1          0.0000    0.0000    0.0000 N.am    1  UNL1   0.0\n"
    "      2 CL1         1.7000    0.0000    0.0000 Cl      1  UNL1   0.0\n"
    "      3 C1          0.0000    1.4000    0.0000 C.ar    1  UNL1   0.0\n";

TEST_F(MolFilesTest, Mol2LabelsComeFromTheAtomTypes) {
  ReadMol2Text(kMol2Head + "@<TRIPOS>BOND\n 1 1 2 1\n 2 1 3 ar\n");
  ASSERT_FALSE(error_.error) << error_.message;
  ASSERT_EQ(AtomCount(atoms_), 3);
  EXPECT_EQ(TrimmedText(atoms_(1).label), "N");
  EXPECT_EQ(TrimmedText(atoms_(2).label), "Cl");
  EXPECT_EQ(TrimmedText(atoms_(3).label), "C");
  EXPECT_EQ(atoms_(2).spcode, ElementIndexBySymbol("Cl"));
  ASSERT_EQ(BondCount(bonds_), 2);
  EXPECT_EQ(bonds_(2).order, 0) << "the mol2 bond type is not read";
  EXPECT_FLOAT_EQ(bonds_(2).distance, 1.4f);
}

TEST_F(MolFilesTest, Mol2CellComesFromACompleteCrysinRecord) {
  const std::string bonds = "@<TRIPOS>BOND\n 1 1 2 1\n 2 1 3 1\n";
  ReadMol2Text(kMol2Head + bonds);
  EXPECT_EQ(cell_, (CellParameters{10, 10, 10, 90, 90, 90}));
  EXPECT_EQ(group_.number, 1);

  ReadMol2Text(kMol2Head + bonds + "@<TRIPOS>CRYSIN\n 12.0 13.0 14.0 90.0 100.0 90.0 14\n");
  EXPECT_EQ(cell_, (CellParameters{10, 10, 10, 90, 90, 90})) << "seven numbers are ignored";
  EXPECT_EQ(group_.number, 1);

  ReadMol2Text(kMol2Head + bonds + "@<TRIPOS>CRYSIN\n 12.0 13.0 14.0 90.0 100.0 90.0 14 1\n");
  EXPECT_EQ(cell_, (CellParameters{12, 13, 14, 90, 100, 90}));
  EXPECT_EQ(group_.number, 14);
}

TEST_F(MolFilesTest, BrokenMol2FilesGiveTheReadersMessages) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "It does not seem mol2 file"},
      {std::string("\x01\x02junk\xff\n", 8), "It does not seem mol2 file"},
      {"@<TRIPOS>MOLECULE\nx\n 0 0\n", "Error on reading line 3 of mol2 file"},
      {"@<TRIPOS>MOLECULE\nx\n 3\n", "Error on reading line 3 of mol2 file"},
      {"@<TRIPOS>MOLECULE\nx\n 3 2\n", "It does not seem mol2 file"},
      {"@<TRIPOS>MOLECULE\nx\n 99999999 99999999\n@<TRIPOS>ATOM\n 1 C 0 0 0 C.3\n",
       "Error on reading line 6 of mol2 file"},
      {"@<TRIPOS>MOLECULE\nx\n 1 0\n@<TRIPOS>ATOM\n 1 C 0 zero 0 C.3\n", "Error on reading line 5 of mol2 file"},
      {"@<TRIPOS>MOLECULE\nx\n 1 0\n@<TRIPOS>ATOM\n 1 C 0 0 0\n", "Error on reading line 5 of mol2 file"},
      {kMol2Head, "Cannot find <TRIPOS>BOND section"},
      {kMol2Head + "@<TRIPOS>BOND\n 1 1 2 1\n", "Error on reading line 13 of mol2 file"},
      {kMol2Head + "@<TRIPOS>BOND\n 1 1 2 1\n 2 1\n", "Error on reading line 13 of mol2 file"},
  };
  for (const auto& [text, message] : cases) {
    ReadMol2Text(text);
    EXPECT_TRUE(error_.error) << text;
    EXPECT_EQ(error_.message, message) << text;
  }
}

TEST_F(MolFilesTest, Mol2BondToAMissingAtomIsDropped) {
  UnitOpenSpec how;
  how.status = "replace";
  ASSERT_EQ(UnitOpen(0, Path("stderr.txt"), how), iostat::kOk);
  ReadMol2Text(kMol2Head + "@<TRIPOS>BOND\n 1 1 4 1\n 2 1 3 1\n");
  UnitClose(0);
  EXPECT_FALSE(error_.error) << error_.message;
  EXPECT_EQ(PairsOf(bonds_), (BondPairs{{1, 3}}));
  EXPECT_EQ(FileText(Path("stderr.txt")), "WARNING (line 12): Atom with serial #4 was not found\n");
}

// What the writer writes, the reader reads back to the precision of the written digits; the
// orders written are derived from the geometry.
TEST_F(MolFilesTest, WrittenMolfileReadsBack) {
  ReadMol(StructureFixture("mol24.mol"));
  ASSERT_FALSE(error_.error);
  const AtomArray original = CartesianCopy(atoms_, kTriclinicCell);
  const BondPairs originalBonds = PairsOf(bonds_);
  CodeSpecies(atoms_, kTriclinicCell);
  WriteMDLMolFile(Path("out.mol"), 0, kTriclinicCell, atoms_, bonds_, "Ketora01", error_);
  ASSERT_FALSE(error_.error) << error_.message;

  const std::vector<std::string> lines = FileLines(Path("out.mol"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].substr(0, 10), "  Ketora01");
  EXPECT_EQ(lines[1].size(), 20u) << "banner followed by MMDDYYhhmm";
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], " 41 43  0  0  0" + std::string(17, ' ') + "1 V2000");
  EXPECT_EQ(lines.back(), "M  END");

  ReadMol(Path("out.mol"));
  ASSERT_FALSE(error_.error) << error_.message;
  const AtomArray back = CartesianCopy(atoms_, kTriclinicCell);
  ASSERT_EQ(AtomCount(back), AtomCount(original));
  for (int i = 1; i <= AtomCount(back); ++i) {
    EXPECT_EQ(back(i).spcode, ElementIndexBySymbol(TrimmedText(original(i).label)));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back(i).xyz[k], original(i).xyz[k], 1e-3f);
  }
  EXPECT_EQ(PairsOf(bonds_), originalBonds);
  for (const BOND_TYPE& b : bonds_) EXPECT_GE(b.order, 1);
}

TEST_F(MolFilesTest, WriterLimitsAndEmptyBondList) {
  AtomArray atoms(1000);
  BondList none;
  WriteMDLMolFile(Path("big.mol"), 0, kTriclinicCell, atoms, none, "Ketora01", error_);
  EXPECT_TRUE(error_.error);
  EXPECT_EQ(error_.message, "Number of atoms is too high");
  EXPECT_EQ(FileLines(Path("big.mol")).size(), 3u);

  ReadMol(StructureFixture("mol24.mol"));
  CodeSpecies(atoms_, kTriclinicCell);
  WriteMDLMolFile(Path("nobonds.mol"), 0, kTriclinicCell, atoms_, none, "Ketora01", error_);
  EXPECT_FALSE(error_.error);
  const std::vector<std::string> lines = FileLines(Path("nobonds.mol"));
  ASSERT_EQ(lines.size(), 4u + 41u + 1u);
  EXPECT_EQ(lines[3].substr(0, 6), " 41  0");
  EXPECT_EQ(lines[4].substr(30, 3), " C ");
  EXPECT_EQ(lines.back(), "M  END");
}

}  // namespace
}  // namespace ket::test
