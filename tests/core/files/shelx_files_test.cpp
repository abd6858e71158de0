#include "core/files/shelx_files.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/model/displacement.hpp"
#include "tests/core/files/structure_file_fixtures.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::OpenedFile;
using test::TempFile;

struct ShelxRead {
  AtomArray atoms;
  std::array<float, 6> cell = {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f};
  SPACEG_TYPE group;
  ERROR_TYPE error;
};

ShelxRead ReadShelxFile(const std::string& path, bool cellSet = false) {
  ShelxRead r;
  OpenedFile file(path);
  EXPECT_TRUE(file.ok()) << path;
  ReadSHELXStructure(file.unit(), r.atoms, r.cell, cellSet, r.group, r.error);
  return r;
}

ShelxRead ReadShelxText(const std::string& text, bool cellSet = false) {
  TempFile file(text);
  return ReadShelxFile(file.path(), cellSet);
}

bool SameOperators(const SPACEG_TYPE& group, const std::vector<std::string>& texts) {
  std::vector<SymOp> ops(texts.size());
  for (std::size_t k = 0; k < ops.size(); ++k) SymOpFromText(texts[k], ops[k]);
  return OperatorSetsEqual(group.numOperators, {&group.operators(1), static_cast<std::size_t>(group.numOperators)},
                           static_cast<int>(ops.size()), ops);
}

class ShelxFiles : public ::testing::Test {
 protected:
  void SetUp() override { test::LoadStructureFileTables(); }
};

// Every .res fixture read as cctbx reads it: cell, operators, labels, elements, fractional
// coordinates, occupancy x site factor (cctbx's scatterer weight, free variables decoded: sh2185's
// -21 disorder and phos's 30.33333 sites among them) and B (B_eq for anisotropic atoms, riding
// hydrogens from the atom before them).
TEST_F(ShelxFiles, FixturesAgreeWithCctbx) {
  const auto reference = test::ReadStructureReference();
  for (const std::string name : {"sucrose.res", "sh2185.res", "p21c.res", "sad.res", "cssncl3.res"}) {
    SCOPED_TRACE(name);
    const test::ReferenceStructure& ref = reference.at(name);
    const ShelxRead r = ReadShelxFile(test::kStructureFiles + name);
    ASSERT_FALSE(r.error.error) << r.error.message;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.cell[static_cast<std::size_t>(k)], ref.cell[static_cast<std::size_t>(k)], 1e-4);
    EXPECT_TRUE(SameOperators(r.group, ref.operators)) << r.group.hmSymbol;
    ASSERT_EQ(AtomCount(r.atoms), static_cast<int>(ref.atoms.size()));
    for (int i = 1; i <= AtomCount(r.atoms); ++i) {
      const ATOM_TYPE& a = r.atoms(i);
      const test::ReferenceAtom& e = ref.atoms[static_cast<std::size_t>(i - 1)];
      SCOPED_TRACE(e.label);
      EXPECT_TRUE(EqualNoCase(TrimmedText(a.label), e.label));
      EXPECT_TRUE(EqualNoCase(ElementSymbolByIndex(a.elem), e.element));
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], e.xyz[static_cast<std::size_t>(k)], 1e-4);
      EXPECT_EQ(a.occ, 1.0f);
      EXPECT_NEAR(a.occ * a.sitefac, e.weight, 1e-4);
      EXPECT_NEAR(a.biso, e.b, 2e-3);
    }
  }
}

TEST_F(ShelxFiles, AtomLinesOneByOne) {
  const std::string head = "CELL 0.71073 10 10 10 90 90 90\nSFAC C H O\nFVAR 1.0 0.25\n";
  struct Case {
    std::string lines;
    std::array<float, 3> xyz;
    float sitefac;
    float b;
  };
  const float b005 = UtoB(0.05f);
  const std::vector<Case> cases = {
      {"C1 1 0.10000 0.20000 0.30000 11.00000 0.05\n", {0.1f, 0.2f, 0.3f}, 1.0f, b005},
      {"C1 1 10.10000 10.20000 -10.30000 10.50000 0.05\n", {0.1f, 0.2f, -0.3f}, 0.5f, b005},  // fixed values
      {"C1 1 11.00000 10.20000 10.30000 11.00000 0.05\n", {1.0f, 0.2f, 0.3f}, 1.0f, b005},
      {"C1 1 0.1 0.2 0.3 21.0 0.05\n", {0.1f, 0.2f, 0.3f}, 0.25f, b005},                     // FV(2)
      {"C1 1 0.1 0.2 0.3 -21.0 0.05\n", {0.1f, 0.2f, 0.3f}, 0.75f, b005},                    // 1 - FV(2)
      {"C1 1 0.1 0.2 0.3 20.5 0.05\n", {0.1f, 0.2f, 0.3f}, 0.125f, b005},                    // 0.5 FV(2)
      {"C1 1 0.1 0.2 0.3 11.0 0.05 ! comment\n", {0.1f, 0.2f, 0.3f}, 1.0f, b005},
      {"C1 1 0.1 0.2 =\n 0.3 11.0 0.05\n", {0.1f, 0.2f, 0.3f}, 1.0f, b005},                  // continued
      {"C1 1 0.1 0.2 0.3 11.0 0.038\nH1 2 0.1 0.2 0.3 11.0 -1.2\n", {0.1f, 0.2f, 0.3f}, 1.0f, 1.2f * UtoB(0.038f)},
      {"O1 3 0.1 0.2 0.3\n", {0.1f, 0.2f, 0.3f}, 1.0f, 3.0f},  // no U: the element's default B
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const ShelxRead r = ReadShelxText(head + c.lines);
    ASSERT_FALSE(r.error.error) << r.error.message;
    const ATOM_TYPE& a = r.atoms(AtomCount(r.atoms));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], c.xyz[static_cast<std::size_t>(k)], 1e-6);
    EXPECT_NEAR(a.sitefac, c.sitefac, 1e-6);
    EXPECT_NEAR(a.biso, c.b, 1e-4);
    EXPECT_EQ(a.occ, 1.0f);
  }
}

TEST_F(ShelxFiles, AnisotropicAtomAcrossAContinuationLine) {
  const ShelxRead r = ReadShelxText(
      "CELL 0.71073 10 10 10 90 90 90\nSFAC C\nC1 1 0.1 0.2 0.3 11.0 0.02 0.03 =\n   0.04 0.0 0.0 0.0\n");
  ASSERT_EQ(AtomCount(r.atoms), 1);
  const ATOM_TYPE& a = r.atoms(1);
  // beta_ii = 2 pi^2 U_ii a*^2 in a cubic cell of 10 A.
  EXPECT_NEAR(a.aniso[0], 19.73921f * 0.02f * 0.01f, 1e-7);
  EXPECT_NEAR(a.aniso[2], 19.73921f * 0.04f * 0.01f, 1e-7);
  EXPECT_NEAR(a.biso, UtoB(0.03f), 1e-4);
}

TEST_F(ShelxFiles, LatticeCentringAndSfacForms) {
  struct Case {
    std::string latt;
    int operators;
    int centro;
  };
  const std::string f222 = "\nSYMM -X,-Y,Z\nSYMM -X,Y,-Z\nSYMM X,-Y,-Z";
  for (const Case& c : std::vector<Case>{{"LATT -1", 1, 0},
                                         {"LATT 1", 2, 1},
                                         {"LATT 7\nSYMM -X,Y,-Z", 8, 1},   // C 2/m
                                         {"LATT -7\nSYMM -X,Y,-Z", 4, 0},  // C 2
                                         {"LATT -4" + f222, 16, 0},        // F 2 2 2
                                         {"LATT 4" + f222, 32, 1}}) {      // F m m m
    SCOPED_TRACE(c.latt);
    const ShelxRead r = ReadShelxText("CELL 1 10 10 10 90 90 90\n" + c.latt + "\nSFAC C\nC1 1 0.1 0.2 0.3 11 0.05\n");
    EXPECT_EQ(r.group.numOperators, c.operators);
    EXPECT_EQ(r.group.centroCode != 0, c.centro != 0);
  }
  // The long SFAC form names an element followed by its scattering-factor numbers.
  const ShelxRead r = ReadShelxText(
      "CELL 1 10 10 10 90 90 90\nSFAC C 2.31 20.84 1.02 10.21 1.59 0.57 0.86 51.65 0.22 0 0 0 1.15 12\n"
      "SFAC H O\nREM O1 1 0.5 0.5 0.5 11 0.05\nO1 3 0.1 0.2 0.3 11 0.05\nC1 1 0.1 0.2 0.3 11 0.05\n"
      "END\nN1 1 0.1 0.2 0.3 11 0.05\n");
  ASSERT_EQ(AtomCount(r.atoms), 2);
  EXPECT_EQ(ElementSymbolByIndex(r.atoms(1).elem), "O");
  EXPECT_EQ(ElementSymbolByIndex(r.atoms(2).elem), "C");
}

TEST_F(ShelxFiles, CellOfTheFileOrOfTheCaller) {
  const std::string text = "CELL 1 10 20 40 90 90 90\nSFAC C\nC1 1 0.1 0.1 0.1 11 0.05\n";
  const ShelxRead own = ReadShelxText(text);
  EXPECT_EQ(own.cell, (std::array<float, 6>{10, 20, 40, 90, 90, 90}));
  const ShelxRead caller = ReadShelxText(text, true);  // the caller's cell of 10, 11, 12 A
  EXPECT_EQ(caller.cell, (std::array<float, 6>{10, 11, 12, 90, 90, 90}));
  EXPECT_NEAR(caller.atoms(1).xyz[1], 2.0f / 11.0f, 1e-5);
  EXPECT_NEAR(caller.atoms(1).xyz[2], 4.0f / 12.0f, 1e-5);
  const ShelxRead none = ReadShelxText("SFAC C\nC1 1 0.1 0.1 0.1 11 0.05\n");
  EXPECT_EQ(none.cell, (std::array<float, 6>{10, 11, 12, 90, 90, 90}));
}

TEST_F(ShelxFiles, BrokenFilesGiveClearMessages) {
  std::string manySymm = "CELL 1 10 10 10 90 90 90\nSFAC C\n";
  for (int k = 0; k < 200; ++k) manySymm += "SYMM -X,-Y,Z\n";
  std::string junk;
  for (int k = 0; k < 5000; ++k) junk.push_back(static_cast<char>((k * 53 + 7) % 256));
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "No coordinates available"},
      {"TITL x\nCELL 1 10 10 10 90 90 90\nSFAC C\nEND\n", "No coordinates available"},
      {"CELL 1 10 10 10 90 90 90\nSFAC C\nC1 1 0.1 0.2 0.3 31.0 0.05\n", "Error on reading line 3"},  // no FV(3)
      {"SFAC C\nC1 1 0.1 0.2 0.3 11 0.02 0.03 0.04 0 0 0\n", "Error on reading line 2"},  // anisotropic, no CELL
      {"CELL 1 10 10 10 90 90 90\nSYMM X,Y,Q\nSFAC C\nC1 1 0.1 0.2 0.3 11 0.05\n", "Error on reading line 2"},
      {manySymm, "Too many symmetry operators in line 194"},
      {"CELL 1 10 10 10 90 90 90\nLATT 4\nSYMM -X,-Y,Z\nSYMM X,-Y,-Z\nSYMM -X,Y,-Z\nSYMM Y,X,Z\nSYMM Z,X,Y\n"
       "SYMM Y,Z,X\nSYMM -Y,-X,Z\nSYMM -Z,-Y,-X\nSYMM -X,-Z,-Y\nSYMM Z,Y,X\nSYMM X,Z,Y\nSYMM -Y,X,Z\n"
       "SYMM Y,-X,Z\nSYMM X,-Z,Y\nSYMM X,Z,-Y\nSYMM Z,Y,-X\nSYMM -Z,Y,X\nSYMM -Y,Z,X\nSYMM Y,-Z,X\n"
       "SYMM Z,-X,Y\nSYMM Z,X,-Y\nSYMM -Z,X,Y\nSYMM X,-Y,Z\nSYMM -X,Y,Z\nSFAC C\nC1 1 0.1 0.2 0.3 11 0.05\n",
       "Too many symmetry operators for LATT F"},
      {"CELL 1 10 10 10 90 90 90\nSFAC C\nC1 1 0.1 0.2\n", "No coordinates available"},  // truncated atom line
      {junk, "No coordinates available"},
      {"CELL 1 10 10 10 90 90 90\nCELL 1 9 9 9 90 90 90\nSFAC C\nC1 1 0.1 0.2 0.3 11 0.05\n",
       "Second CELL instruction in line 2"},
      {"CELL 1 10 10 10 90 90 90\nSFAC C\nC1 1 0.1 0.2 0.3 11 0.05\nC2 1 0.4\n", "Atom line cut short in line 4"},
      {"CELL 1 10 10 10 90 90 90\nSFAC C\nC1 1 0.1 0.2 0.3 11 0.05\nC2 1 0.4 0.5 0.6 11 0.05 =\n",
       "Atom line cut short in line 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const ShelxRead r = ReadShelxText(c.text);
    EXPECT_TRUE(r.error.error);
    EXPECT_EQ(r.error.message, c.message);
  }
}

class ShelxWriter : public ShelxFiles {
 protected:
  void SetUp() override {
    ShelxFiles::SetUp();
    test::SetTestSpecies();
  }
};

ElementList CellContent(std::initializer_list<std::pair<int, int>> counts) {
  ElementList list;
  for (const auto& [z, n] : counts) AddElementToList(list, z, n);
  return list;
}

// SFAC and UNIT list carbon and hydrogen first; every atom is written, a hydrogen right after
// the atom it is bonded to, an unbonded one in its place, and an element missing from the cell
// content joins SFAC and UNIT.
TEST_F(ShelxWriter, SfacOrderAndEveryAtom) {
  AtomArray atoms(5);
  atoms(1) = test::TestAtom("O", 0.1f, 0.2f, 0.3f, "O1");
  atoms(2) = test::TestAtom("H", 0.15f, 0.2f, 0.3f, "H1");
  atoms(3) = test::TestAtom("C", 0.3f, 0.2f, 0.3f, "C1");
  atoms(4) = test::TestAtom("H", 0.5f, 0.5f, 0.5f, "H9");
  atoms(5) = test::TestAtom("Cl", 0.7f, 0.2f, 0.3f, "CL1");
  for (ATOM_TYPE& a : atoms) a.biso = 3.0f;
  atoms(5).aniso[0] = 0.01f;
  atoms(5).aniso[1] = 0.02f;
  atoms(5).aniso[2] = 0.03f;
  BondList bonds(1);
  bonds(1).atom1 = 2;
  bonds(1).atom2 = 1;
  const std::array<float, 6> cell = {10, 10, 10, 90, 90, 90};
  const std::array<float, 6> su = {0.001f, 0.001f, 0.001f, 0, 0, 0};
  TempFile file;
  const ERROR_TYPE error = WriteSHELXFile(file.path(), atoms, bonds, cell, su, GetSpaceGroup("P 1"), 0.71073f,
                                          CellContent({{8, 2}, {6, 1}, {1, 4}}), "test");
  ASSERT_FALSE(error.error);
  const std::string text = file.Text();
  EXPECT_NE(text.find("TITL test\nCELL    0.71073  10.00000  10.00000  10.00000   90.000   90.000   90.000\n"
                      "ZERR       1.00   0.00100   0.00100   0.00100    0.000    0.000    0.000\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("SFAC        C       H       O      Cl\nUNIT        1       4       2       1\n"), std::string::npos)
      << text;
  const std::size_t o1 = text.find("O1      3   0.10000");
  const std::size_t h1 = text.find("H1      2   0.15000");
  const std::size_t c1 = text.find("C1      1   0.30000");
  const std::size_t h9 = text.find("H9      2   0.50000   0.50000   0.50000  11.00000   0.03800");
  const std::size_t cl = text.find("CL1     4   0.70000   0.20000   0.30000  11.00000");
  ASSERT_NE(o1, std::string::npos) << text;
  EXPECT_LT(o1, h1);
  EXPECT_LT(h1, c1);
  EXPECT_LT(c1, h9);
  EXPECT_LT(h9, cl);
  EXPECT_NE(text.find(" =\n      "), std::string::npos);  // the anisotropic atom on two lines
  EXPECT_EQ(text.substr(text.size() - 4), "END\n");
}

TEST_F(ShelxWriter, UnwritableFileIsReportedAndNothingWritten) {
  const std::string name = test::kStructureFiles + "no_such_directory/out.res";
  const ERROR_TYPE error = WriteSHELXFile(name, AtomArray(), BondList(), std::array<float, 6>{10, 10, 10, 90, 90, 90},
                                          std::array<float, 6>{}, GetSpaceGroup("P 1"), 1.0f, ElementList(), "t");
  EXPECT_TRUE(error.error);
  EXPECT_EQ(error.message, "Cannot open: " + name);
  EXPECT_FALSE(std::filesystem::exists(name));
}

// Sucrose and the phosphorus structure written and read back through this reader: atoms,
// operators, coordinates, occupancy x site factor and B survive to the written precision. The
// file written for sucrose is kept as shelx_written_sucrose.res, which cctbx reads with the
// same atoms (shelx_written_check.txt, made by check_shelx_written.py).
TEST_F(ShelxWriter, RoundTripThroughTheReader) {
  for (const std::string name : {"sucrose.res", "sad.res"}) {
    SCOPED_TRACE(name);
    ShelxRead first = ReadShelxFile(test::kStructureFiles + name);
    ASSERT_FALSE(first.error.error);
    for (ATOM_TYPE& a : first.atoms) a.spcode = test::TestSpeciesCode(ElementSymbolByIndex(a.elem));
    TempFile file;
    const std::array<float, 6> su = {};
    ASSERT_FALSE(
        WriteSHELXFile(file.path(), first.atoms, BondList(), first.cell, su, first.group, 0.71073f, ElementList(), name)
            .error);
    if (name == "sucrose.res") {
      EXPECT_EQ(file.Text(), TempFile::ReadAll(test::kStructureFiles + "shelx_written_sucrose.res"));
    }
    const ShelxRead second = ReadShelxFile(file.path());
    ASSERT_FALSE(second.error.error) << second.error.message;
    EXPECT_EQ(second.cell, first.cell);
    EXPECT_TRUE(OperatorSetsEqual(first.group.numOperators, {&first.group.operators(1), static_cast<std::size_t>(first.group.numOperators)},
                                  second.group.numOperators, {&second.group.operators(1), static_cast<std::size_t>(second.group.numOperators)}));
    ASSERT_EQ(AtomCount(second.atoms), AtomCount(first.atoms));
    for (int i = 1; i <= AtomCount(first.atoms); ++i) {
      const ATOM_TYPE& a = first.atoms(i);
      const ATOM_TYPE& b = second.atoms(i);
      EXPECT_EQ(TrimmedText(b.label), TrimmedText(a.label).substr(0, 4));
      EXPECT_EQ(b.elem, a.elem);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.xyz[k], a.xyz[k], 1e-5);
      EXPECT_NEAR(b.sitefac * b.occ, a.sitefac * a.occ, 1e-5);
      EXPECT_NEAR(b.biso, a.biso, 1e-3 * std::max(1.0f, a.biso));
    }
  }
}

}  // namespace
}  // namespace ket
