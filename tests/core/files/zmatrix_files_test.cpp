#include "core/files/zmatrix_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/files/mol_files.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/files/small_format_test_support.hpp"

namespace ket::test {
namespace {

class ZMatrixFilesTest : public SmallFormatTest {
 protected:
  void ReadText(const std::string& text) { ReadZMatrixFile(OpenText(text), kTriclinicCell, atoms_, error_); }
  AtomArray Cartesian() const { return CartesianCopy(atoms_, kTriclinicCell); }
  // A molfile fixture with its bonds, species coded, in the triclinic cell.
  BondList ReadMolfile(const std::string& name) {
    BondList bonds;
    ReadMDLMolFile(OpenForReading(StructureFixture(name + ".mol")), kTriclinicCell, atoms_, bonds, error_);
    EXPECT_FALSE(error_.error) << error_.message;
    CodeSpecies(atoms_, kTriclinicCell);
    return bonds;
  }
  AtomArray atoms_;
  ERROR_TYPE error_;
};

// Difference of two angles in degrees, taken the short way round the circle.
float AngleDifference(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST_F(ZMatrixFilesTest, TorsionsAreNormalisedIntoTheHalfOpenCircle) {
  const std::vector<std::pair<float, float>> cases = {
      {0.0f, 0.0f}, {180.0f, 180.0f}, {-180.0f, 180.0f}, {270.0f, -90.0f}, {-90.0f, -90.0f}, {300.0f, -60.0f}, {725.0f, 5.0f}};
  for (const auto& [t, normalised] : cases) EXPECT_FLOAT_EQ(NormaliseTorsion(t), normalised) << t;
}

TEST_F(ZMatrixFilesTest, FirstThreeAtomsLieOnTheAxesOfTheFrame) {
  ReadText("title\n1\nC 1\n");
  ASSERT_FALSE(error_.error) << error_.message;
  ASSERT_EQ(AtomCount(atoms_), 1);
  EXPECT_EQ(atoms_(1).xyz[0], 0.0f);
  EXPECT_EQ(atoms_(1).spcode, ElementIndexBySymbol("C"));

  // Atom 3 measured at atom 2: 90 degrees there puts it straight above atom 2.
  ReadText("title\n3\nO 1\nC 1 1.5\nH 2 1.0 1 90\n");
  ASSERT_FALSE(error_.error) << error_.message;
  const AtomArray c = Cartesian();
  EXPECT_NEAR(c(2).xyz[0], 1.5f, 1e-5f);
  EXPECT_NEAR(c(3).xyz[0], 1.5f, 1e-5f);
  EXPECT_NEAR(c(3).xyz[1], 1.0f, 1e-5f);
  EXPECT_NEAR(c(3).xyz[2], 0.0f, 1e-5f);
}

// A torsion is the IUPAC dihedral atom-first-second-third reference, whatever turn of the circle
// the file writes it in.
TEST_F(ZMatrixFilesTest, TorsionOfTheFileIsTheDihedralOfTheModel) {
  for (const std::string torsion : {"-90", "270"}) {
    ReadText("t\n4\nC 1\nC 1 1.5\nC 2 1.5 1 110\nO 3 1.4 2 109 1 " + torsion + "\n");
    ASSERT_FALSE(error_.error) << error_.message;
    const AtomArray c = Cartesian();
    EXPECT_NEAR(TorsionAngle(c(4).xyz, c(3).xyz, c(2).xyz, c(1).xyz), -90.0f, 1e-3f) << torsion;
    EXPECT_NEAR(CartDistance(c(4).xyz, c(3).xyz), 1.4f, 1e-5f);
    EXPECT_NEAR(CartAngle(c(4).xyz, c(3).xyz, c(2).xyz) * kRadiansToDegrees, 109.0f, 1e-3f);
  }
}

// References must name earlier, different atoms, and an atom must be placeable; otherwise the
// line is refused rather than read past the table or placed at NaN.
TEST_F(ZMatrixFilesTest, BrokenFilesGiveTheLineOfTheFault) {
  const std::string head = "t\n4\nC 1\nC 1 1.5\nC 2 1.5 1 110\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Error on reading line 1 of zmt file"},
      {"t\n", "Error on reading line 2 of zmt file"},
      {"t\nfour\n", "Error on reading line 2 of zmt file"},
      {"t\n0\n", "Error in zmt file: not atoms are defined"},
      {"t\n-3\n", "Error in zmt file: not atoms are defined"},
      {"t\n99999999\nC 1\nC 1 1.5\n", "Error on reading line 5 of zmt file"},
      {std::string("\x7f" "ELF\n\x01\x02\xff\n", 9), "Error on reading line 2 of zmt file"},
      {"t\n1\nC\n", "Error on reading line 3 of zmt file"},
      {"t\n2\nC 1\nCal 1 1.5\n", "Error on reading line 4 of zmt file"},
      {"t\n2\nC 1\nC 1 x\n", "Error on reading line 4 of zmt file"},
      {"t\n3\nC 1\nC 1 1.5\nC 2 1.5 1\n", "Error on reading line 5 of zmt file"},
      {head + "O 3 1.4 2 109 1\n", "Error on reading line 6 of zmt file"},
      {head + "O 5 1.4 2 109 1 60\n", "Error on reading line 6 of zmt file"},
      {head + "O 4 1.4 2 109 1 60\n", "Error on reading line 6 of zmt file"},
      {head + "O 3 1.4 0 109 1 60\n", "Error on reading line 6 of zmt file"},
      {head + "O 3 1.4 2 109 -1 60\n", "Error on reading line 6 of zmt file"},
      {head + "O 3 1.4 2 109 2 60\n", "Error on reading line 6 of zmt file"},
      {"t\n4\nC 1\nC 1 0.0\nC 1 1.0 2 90\nO 3 1.0 2 90 1 60\n", "Error on reading line 6 of zmt file"},
  };
  for (const auto& [text, message] : cases) {
    ReadText(text);
    EXPECT_TRUE(error_.error) << text;
    EXPECT_EQ(error_.message, message) << text;
  }
}

// Reference choice of the writer: a third atom bonded to atom 2 only takes 2 as first reference
// and 1 as second; an atom without bonds is referred to its nearest atom.
TEST_F(ZMatrixFilesTest, WriterReferencesFollowTheBonds) {
  ReadText("t\n4\nC 1\nC 1 1.5\nO 2 1.4 1 110\nN 3 3.0 2 100 1 60\n");
  ASSERT_FALSE(error_.error) << error_.message;
  CodeSpecies(atoms_, kTriclinicCell);
  BondList bonds(2);
  bonds(1) = {1, 2, 1.5f, 0.03f, 1};
  bonds(2) = {2, 3, 1.4f, 0.03f, 1};
  ASSERT_FALSE(WriteZMatrixFile(Path("out.zmt"), 0, atoms_, bonds, kTriclinicCell).error);
  const std::vector<std::string> lines = FileLines(Path("out.zmt"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "4");
  EXPECT_EQ(lines[2], "C         " + std::string("     1"));
  EXPECT_EQ(lines[3], "C         " + std::string("     1   1.500"));
  EXPECT_EQ(lines[4], "O         " + std::string("     2   1.400     1   110.000"));
  // N has no bond: its nearest atom is O (3.0 A), which becomes its first reference.
  EXPECT_EQ(lines[5], "N         " + std::string("     3   3.000     2   100.000     1      60.0"));
}

// A negative torsion is written in [0, 360), and reads back to the same dihedral.
TEST_F(ZMatrixFilesTest, NegativeTorsionIsWrittenPlus360) {
  ReadText("t\n4\nC 1\nC 1 1.5\nC 2 1.5 1 110\nO 3 1.4 2 109 1 -90\n");
  CodeSpecies(atoms_, kTriclinicCell);
  BondList bonds(3);
  bonds(1) = {1, 2, 1.5f, 0.03f, 1};
  bonds(2) = {2, 3, 1.5f, 0.03f, 1};
  bonds(3) = {3, 4, 1.4f, 0.03f, 1};
  ASSERT_FALSE(WriteZMatrixFile(Path("out.zmt"), 0, atoms_, bonds, kTriclinicCell).error);
  EXPECT_EQ(FileLines(Path("out.zmt"))[5].substr(46), "     270.0");
}

// The written z-matrix holds the distances, angles and torsions that its references give on the
// raw coordinates (measured independently; a torsion about a straight chain has no plane and is
// not compared).
TEST_F(ZMatrixFilesTest, WrittenInternalCoordinatesAgreeWithTheCartesianModel) {
  for (const std::string name : {"mol24", "culgi_00"}) {
    SCOPED_TRACE(name);
    const BondList bonds = ReadMolfile(name);
    ASSERT_FALSE(WriteZMatrixFile(Path(name + ".zmt"), 0, atoms_, bonds, kTriclinicCell).error);
    EXPECT_EQ(FileText(Path(name + ".zmt")), FileText(StructureFixture(name + ".zmt")));

    std::ifstream reference(StructureFixture(name + "_zmatrix_reference.txt"));
    const std::vector<std::string> lines = FileLines(Path(name + ".zmt"));
    for (std::string line; std::getline(reference, line);) {
      if (line[0] == '#') continue;
      std::istringstream ref(line);
      int k = 0;
      std::array<int, 3> r{};
      std::array<float, 3> v{};
      int defined = 0;
      ref >> k >> r[0] >> v[0] >> r[1] >> v[1] >> r[2] >> v[2] >> defined;
      std::istringstream written(lines[static_cast<std::size_t>(k + 1)]);
      std::string symbol;
      written >> symbol;
      std::array<int, 3> wr{};
      std::array<float, 3> wv{};
      written >> wr[0] >> wv[0] >> wr[1] >> wv[1] >> wr[2] >> wv[2];
      SCOPED_TRACE(lines[static_cast<std::size_t>(k + 1)]);
      for (int i = 0; i < std::min(k, 3); ++i) EXPECT_EQ(wr[static_cast<std::size_t>(i)], r[static_cast<std::size_t>(i)]);
      if (k >= 2) {
        EXPECT_NEAR(wv[0], v[0], 0.0006f);
      }
      if (k >= 3) {
        // Near 180 degrees a single-precision arc cosine resolves only a few hundredths.
        EXPECT_NEAR(wv[1], v[1], 180.0f - v[1] > 2.0f ? 0.0006f : 0.05f);
      }
      if (k >= 4 && defined == 1) {
        EXPECT_LE(AngleDifference(wv[2], v[2]), 0.051f);
      }
    }
  }
}

// A written z-matrix reads back to the model's geometry within what three decimals of distance
// and angle and one of torsion carry along the chain. (mol24 is not used here: its first atoms
// form a straight chain, about which the written torsions have no defined plane.)
TEST_F(ZMatrixFilesTest, WrittenZMatrixReadsBack) {
  const BondList bonds = ReadMolfile("culgi_00");
  const AtomArray original = Cartesian();
  ASSERT_FALSE(WriteZMatrixFile(Path("culgi.zmt"), 0, atoms_, bonds, kTriclinicCell).error);
  ReadZMatrixFile(OpenForReading(Path("culgi.zmt")), kTriclinicCell, atoms_, error_);
  ASSERT_FALSE(error_.error) << error_.message;
  const AtomArray back = Cartesian();
  ASSERT_EQ(AtomCount(back), AtomCount(original));
  for (int i = 1; i <= AtomCount(back); ++i) {
    EXPECT_EQ(back(i).spcode, ElementIndexBySymbol(TrimmedText(original(i).label)));
    for (int j = i + 1; j <= AtomCount(back); ++j) {
      EXPECT_NEAR(CartDistance(back(i).xyz, back(j).xyz), CartDistance(original(i).xyz, original(j).xyz), 0.01f)
          << i << "-" << j;
    }
  }
}

}  // namespace
}  // namespace ket::test
