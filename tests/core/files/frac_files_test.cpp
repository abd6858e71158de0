#include "core/files/frac_files.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/element_table.hpp"
#include "core/files/files_uncalled.hpp"
#include "tests/core/files/structure_file_fixtures.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::OpenedFile;
using test::TempFile;

struct FracRead {
  AtomArray atoms;
  bool bGiven = false;
  bool occupancyGiven = false;
  std::array<float, 6> cell = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  ERROR_TYPE error;
};

FracRead ReadAtomList(const std::string& text) {
  TempFile file(text);
  OpenedFile opened(file.path());
  FracRead r;
  ReadFracFile(opened.unit(), r.atoms, r.bGiven, r.occupancyGiven, r.error);
  return r;
}

FracRead ReadCellFile(const std::string& text, bool cellSet = false) {
  TempFile file(text);
  OpenedFile opened(file.path());
  FracRead r;
  ReadFracFileAlt(opened.unit(), r.cell, cellSet, r.atoms, r.error);
  return r;
}

class FracFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadStructureFileTables();
    test::SetTestSpecies();
  }
};

TEST_F(FracFiles, AtomListFlagsDescribeTheWholeFile) {
  const FracRead r = ReadAtomList("! a comment\n\n  > another\nC 0.1 0.2 0.3\nN 0.4 0.5 0.6 3.5\nO 0.7 0.8 0.9 2.0 0.5 9 9\n");
  ASSERT_FALSE(r.error.error);
  ASSERT_EQ(AtomCount(r.atoms), 3);
  EXPECT_FALSE(r.bGiven);
  EXPECT_FALSE(r.occupancyGiven);
  EXPECT_EQ(r.atoms(1).occ, 1.0f);
  EXPECT_EQ(r.atoms(2).occ, 1.0f);
  EXPECT_EQ(r.atoms(2).biso, 3.5f);
  EXPECT_EQ(r.atoms(3).occ, 0.5f);
  EXPECT_FLOAT_EQ(r.atoms(3).xyz[2], 0.9f);
  EXPECT_EQ(ElementSymbolByIndex(r.atoms(3).elem), "O");
  EXPECT_EQ(r.atoms(3).spcode, r.atoms(3).elem);
  const FracRead full = ReadAtomList("Fe1 0.1 0.2 0.3 2.0 0.5\nCl 0.1 0.2 0.3 2.0 1.0\n");
  EXPECT_TRUE(full.bGiven);
  EXPECT_TRUE(full.occupancyGiven);
  EXPECT_EQ(full.atoms(1).elem, 0);  // a label that is no element symbol
  EXPECT_EQ(ElementSymbolByIndex(full.atoms(2).elem), "Cl");
}

TEST_F(FracFiles, CellFileReadAndConvertedToTheCurrentCell) {
  const std::string text = "Structure x\n 20.0 10.0 10.0 90 90 90\n\nCl 0.1(2) 0.2(3) 0.3(1)\nC 0.25 0.5 0.5\n";
  const FracRead own = ReadCellFile(text);
  ASSERT_FALSE(own.error.error) << own.error.message;
  EXPECT_EQ(own.cell, (std::array<float, 6>{20, 10, 10, 90, 90, 90}));
  ASSERT_EQ(AtomCount(own.atoms), 2);
  EXPECT_EQ(TrimmedText(own.atoms(1).label), "Cl");
  EXPECT_FLOAT_EQ(own.atoms(1).xyz[1], 0.2f);
  EXPECT_EQ(ElementSymbolByIndex(own.atoms(1).elem), "Cl");
  const FracRead converted = ReadCellFile(text, true);  // current cell of 10 A edges
  EXPECT_EQ(converted.cell, (std::array<float, 6>{10, 10, 10, 90, 90, 90}));
  EXPECT_NEAR(converted.atoms(2).xyz[0], 0.5f, 1e-5);
  EXPECT_NEAR(converted.atoms(2).xyz[1], 0.5f, 1e-5);
}

// A file written as a cell file fails as an atom list at its title line: the import then reads it
// as a cell file.
TEST_F(FracFiles, WrittenCellFileReadsBack) {
  AtomArray atoms(2);
  atoms(1) = test::TestAtom("Cl", 0.1f, -0.25f, 1.5f);
  atoms(2) = test::TestAtom("C", 0.5f, 0.5f, 0.5f);
  atoms(2).spcode = 0;  // a peak
  const std::array<float, 6> cell = {5.5592f, 5.5592f, 5.5592f, 90, 90, 90};
  TempFile file;
  ASSERT_FALSE(WriteFracFile(file.path(), 0, atoms, cell, "Structure CsSnCl3").error);
  EXPECT_EQ(file.Text(),
            "Structure CsSnCl3\n"
            "    5.55920    5.55920    5.55920   90.00000   90.00000   90.00000\n"
            "Cl    0.10000   -0.25000    1.50000\n"
            "Q     0.50000    0.50000    0.50000\n");
  const FracRead asList = ReadAtomList(file.Text());
  EXPECT_EQ(asList.error.message, "Error on reading line 1");
  const FracRead asCell = ReadCellFile(file.Text());
  ASSERT_FALSE(asCell.error.error);
  EXPECT_EQ(asCell.cell, cell);
  EXPECT_EQ(asCell.atoms(1).xyz[1], -0.25f);
  EXPECT_EQ(TrimmedText(asCell.atoms(2).label), "Q");
}

TEST_F(FracFiles, BrokenFilesGiveClearMessages) {
  std::string junk;
  for (int k = 0; k < 4000; ++k) junk.push_back(static_cast<char>((k * 29 + 3) % 256));
  struct Case {
    std::string text;
    std::string list;  // message of the atom-list reader
    std::string cell;  // message of the cell-file reader
  };
  const std::vector<Case> cases = {
      {"", "Cannot read this file", "Error on reading line 1"},
      {"! only a comment\n", "Cannot read this file", "Error on reading line 2"},
      {"title\n1 2 3 4 5 6\n", "Error on reading line 1", "Cannot read this file"},
      {"C 0.1 0.2 0.3\nN 0.4 0.5\n", "Error on reading line 2", "Cannot read this file"},
      {"t\n1 2 3 4 5\nC 0.1 0.2 0.3\n", "Error on reading line 1", "Error on reading line 2"},
      {"t\n1 2 3 90 90 90\nC1 0.1 0.2 0.3\n", "Error on reading line 1", "Error on reading line 3"},
      {"t\n1 2 3 90 90 90\nC 0.1 0.2 0.3 0.4\n", "Error on reading line 1", "Error on reading line 3"},
      {"t\n1 2 3 90 90 90\nC 0.1 0.2\n", "Error on reading line 1", "Error on reading line 3"},
      {junk, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const FracRead list = ReadAtomList(c.text);
    const FracRead cell = ReadCellFile(c.text);
    if (c.list.empty()) {  // binary junk: some message, whichever
      EXPECT_TRUE(list.error.error);
      EXPECT_TRUE(cell.error.error);
      continue;
    }
    EXPECT_EQ(list.error.message, c.list);
    EXPECT_EQ(cell.error.message, c.cell);
  }
}

TEST_F(FracFiles, OpenByNameReportsAMissingFile) {
  AtomArray atoms;
  bool b = false;
  bool occ = false;
  ERROR_TYPE error;
  const std::string name = test::kStructureFiles + "no_such_file.fra";
  ReadFracFile(name, atoms, b, occ, error);
  EXPECT_TRUE(error.error);
  EXPECT_EQ(error.message.rfind("Cannot open: " + name + "\n Message: ", 0), 0u) << error.message;
  TempFile file("C 0.1 0.2 0.3 2 1\n");
  ReadFracFile(file.path(), atoms, b, occ, error);
  EXPECT_FALSE(error.error);
  EXPECT_EQ(AtomCount(atoms), 1);
}

// The run's atom list: mode 1 only atoms heavier than neon, mode 2 all but hydrogen, mode 3 all;
// coordinates brought into [0, 1).
TEST_F(FracFiles, RunAtomListByMode) {
  const std::vector<std::pair<std::string, std::array<float, 3>>> model = {
      {"Cl", {-0.25f, 0.5f, 1.25f}}, {"C", {0.1f, 0.2f, 0.3f}}, {"H", {0.4f, 0.5f, 0.6f}}, {"Fe", {0.7f, 0.8f, 0.9f}}};
  AtomCapacity = static_cast<int>(model.size());
  WorkingAtomCount = AtomCapacity;
  AtomSite.allocate(5, AtomCapacity);
  AtomSpeciesCode.allocate(AtomCapacity);
  for (int i = 1; i <= WorkingAtomCount; ++i) {
    const auto& [symbol, xyz] = model[static_cast<std::size_t>(i - 1)];
    AtomSpeciesCode(i) = test::TestSpeciesCode(symbol) + i;
    for (int k = 1; k <= 3; ++k) AtomSite(k, i) = xyz[static_cast<std::size_t>(k - 1)];
  }
  TempFile stem;
  WorkFileNames(1) = stem.path() + ".bin";
  const std::string fra = stem.path() + ".fra";
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "Cl       0.75000     0.50000     0.25000\nFe       0.70000     0.80000     0.90000\n"},
      {2, "Cl       0.75000     0.50000     0.25000\nC        0.10000     0.20000     0.30000\n"
          "Fe       0.70000     0.80000     0.90000\n"},
      {3, "Cl       0.75000     0.50000     0.25000\nC        0.10000     0.20000     0.30000\n"
          "H        0.40000     0.50000     0.60000\nFe       0.70000     0.80000     0.90000\n"},
  };
  for (const auto& [mode, text] : cases) {
    SCOPED_TRACE(mode);
    ASSERT_FALSE(WriteFraFile(mode).error);
    EXPECT_EQ(TempFile::ReadAll(fra), text);
  }
  std::filesystem::remove(fra);
  WorkFileNames(1) = test::kStructureFiles + "no_such_directory/x.bin";
  EXPECT_EQ(WriteFraFile(3).message, "Cannot open: " + test::kStructureFiles + "no_such_directory/x.fra");
}

}  // namespace
}  // namespace ket
