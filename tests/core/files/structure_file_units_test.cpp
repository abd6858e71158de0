#include "core/files/structure_file_units.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/files/mol_files.hpp"
#include "core/files/mopac_files.hpp"
#include "core/files/povray_scene.hpp"
#include "core/files/xyz_files.hpp"
#include "core/files/zmatrix_files.hpp"
#include "tests/core/files/small_format_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket::test {
namespace {

class StructureFileUnitsTest : public SmallFormatTest {};

// A writer that cannot open its file says so and writes nothing; it does not write to some
// other unit and report success.
TEST_F(StructureFileUnitsTest, WriterThatCannotOpenItsFileReportsIt) {
  AtomArray atoms(2);
  atoms(2).xyz[0] = 0.1f;
  BondList bonds;
  ElementList species;
  Array<float, 2> colours;
  const Matrix33 identity = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  const std::array<float, 3> grey = {0.5f, 0.5f, 0.5f};
  SetCurrentCell(kTriclinicCell);
  const std::string missingDir = Path("no such dir/out");
  using Writer = std::function<void(ERROR_TYPE&)>;
  const std::vector<std::pair<std::string, Writer>> writers = {
      {"molfile", [&](ERROR_TYPE& e) { WriteMDLMolFile(missingDir, 0, kTriclinicCell, atoms, bonds, "K", e); }},
      {"xyz", [&](ERROR_TYPE& e) { e = WriteXYZFile(missingDir, 0, atoms, kTriclinicCell, "c"); }},
      {"z-matrix", [&](ERROR_TYPE& e) { e = WriteZMatrixFile(missingDir, 0, atoms, bonds, kTriclinicCell); }},
      {"mopac", [&](ERROR_TYPE& e) { e = WriteMopacFile(missingDir, 0, kTriclinicCell, atoms, "t"); }},
      {"scene", [&](ERROR_TYPE& e) {
         e = WritePOVRayScene(missingDir, 0, atoms, bonds, species, colours, grey, true, identity);
       }},
  };
  for (const auto& [name, write] : writers) {
    ListingCapture listing;
    ERROR_TYPE error;
    write(error);
    EXPECT_TRUE(error.error) << name;
    EXPECT_EQ(error.message, "Cannot open: " + missingDir) << name;
    EXPECT_FALSE(std::filesystem::exists(Path("no such dir"))) << name;
    EXPECT_EQ(listing.Text(), "") << name << ": nothing goes to the listing instead";
  }
}

// Every reader on every truncation of a real file, cut at a line end or inside a line, and on the
// file with DOS line ends: a model or the reader's message, never a crash or an error without one.
TEST_F(StructureFileUnitsTest, ReadersSurviveTruncatedFilesAndDosLineEnds) {
  using Reader = std::function<void(int, AtomArray&, ERROR_TYPE&)>;
  BondList bonds;
  SPACEG_TYPE group;
  CellParameters cell{};
  const std::vector<std::pair<std::string, Reader>> readers = {
      {"mol24.mol", [&](int u, AtomArray& a, ERROR_TYPE& e) { ReadMDLMolFile(u, kTriclinicCell, a, bonds, e); }},
      {"progesterone.sdf", [&](int u, AtomArray& a, ERROR_TYPE& e) { ReadMDLMolFile(u, kTriclinicCell, a, bonds, e); }},
      {"culgi_00.mol2", [&](int u, AtomArray& a, ERROR_TYPE& e) { ReadMol2File(u, a, bonds, group, cell, e); }},
      {"test3d.xyz", [&](int u, AtomArray& a, ERROR_TYPE& e) { ReadXYZFile(u, kTriclinicCell, a, e); }},
      {"culgi_00.zmt", [&](int u, AtomArray& a, ERROR_TYPE& e) { ReadZMatrixFile(u, kTriclinicCell, a, e); }},
      {"culgi_00_internal.mop", [&](int u, AtomArray& a, ERROR_TYPE& e) { ReadMopacZMatrix(u, kTriclinicCell, a, e); }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    const std::string text = FileText(StructureFixture(name));
    AtomArray whole;
    ERROR_TYPE error;
    read(OpenForReading(StructureFixture(name)), whole, error);
    ASSERT_FALSE(error.error) << error.message;

    std::string dos;
    for (char ch : text) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // Read into an array of the same size holding other atoms: nothing of them may survive.
    AtomArray fromDos = whole;
    for (ATOM_TYPE& a : fromDos) a.biso = 7.0f;
    read(OpenText(dos, "dos"), fromDos, error);
    ASSERT_FALSE(error.error) << error.message;
    ASSERT_EQ(AtomCount(fromDos), AtomCount(whole));
    for (int i = 1; i <= AtomCount(whole); ++i) {
      EXPECT_EQ(fromDos(i).xyz[0], whole(i).xyz[0]);
      EXPECT_EQ(fromDos(i).biso, 0.0f);
    }

    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1)) {
      for (const std::size_t cut : {end + 1, end / 2 + end / 4}) {
        AtomArray atoms;
        const int unit = OpenText(text.substr(0, cut), "cut");
        read(unit, atoms, error);
        UnitClose(unit);
        EXPECT_LE(AtomCount(atoms), AtomCount(whole)) << cut;
        EXPECT_TRUE(!error.error || !error.message.empty()) << cut;
      }
    }
  }
}

TEST_F(StructureFileUnitsTest, ReaderLinesAreCutAndCleaned) {
  const int unit = OpenText(std::string(700, 'x') + "\nC\t1.0\r\n");
  std::string line;
  ASSERT_EQ(ReadStructureLine(unit, line), iostat::kOk);
  EXPECT_EQ(line, std::string(kStructureLineLength, 'x'));
  ASSERT_EQ(ReadStructureLine(unit, line), iostat::kOk);
  EXPECT_EQ(line, "C 1.0 ");
  EXPECT_LT(ReadStructureLine(unit, line), 0);
}

TEST_F(StructureFileUnitsTest, ListDirectedIntegerTakesTheFirstWholeNumber) {
  const std::vector<std::pair<std::string, int>> good = {{"12", 12}, {"  7 atoms", 7}, {"-3", -3}, {"4,5", 4}};
  for (const auto& [text, value] : good) {
    int v = 0;
    EXPECT_TRUE(ReadListDirectedInteger(text, v)) << text;
    EXPECT_EQ(v, value) << text;
  }
  for (const std::string bad : {"", "  ", "2.5", "x1", "99999999999"}) {
    int v = 0;
    EXPECT_FALSE(ReadListDirectedInteger(bad, v)) << bad;
  }
}

}  // namespace
}  // namespace ket::test
