#include "core/files/mopac_files.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/files/small_format_test_support.hpp"

namespace ket::test {
namespace {

class MopacFilesTest : public SmallFormatTest {
 protected:
  void ReadInternal(const std::string& text) { ReadMopacZMatrix(OpenText(text), kTriclinicCell, atoms_, error_); }
  void ReadCartesian(const std::string& text) { ReadMopacCartesian(OpenText(text), kTriclinicCell, atoms_, error_); }
  AtomArray Cartesian() const { return CartesianCopy(atoms_, kTriclinicCell); }
  AtomArray atoms_;
  ERROR_TYPE error_;
};

const std::string kHeader = "PM6 XYZ\nwater\ncomment\n";
const std::string kInternalWater =
    "O  0.0 0 0.0 0 0.0 0 0 0 0\nH  0.96 1 0.0 0 0.0 0 1 0 0\nH  0.96 1 104.5 1 0.0 0 1 2 0\n";
const std::string kCartesianWater = "O  0.0 1 0.0 1 0.0 1\nH  0.96 1 0.0 1 0.0 1\nH  -0.24 1 0.93 1 0.0 1\n";

// Header lines are found by the first line that looks like an atom line of the form read.
TEST_F(MopacFilesTest, HeaderLinesEndAtTheFirstAtomLine) {
  const std::vector<std::pair<std::string, int>> cases = {
      {kHeader + kInternalWater, 3},
      {kInternalWater, 3},
      {"PM6\n" + kInternalWater + "\nsymmetry data\nC 1 1 1 1 1 1 1 1 1\n", 3},
      {kHeader + "\n", 0},
      {"", 0},
  };
  for (const auto& [text, atoms] : cases) {
    ReadInternal(text);
    EXPECT_FALSE(error_.error) << text << error_.message;
    EXPECT_EQ(AtomCount(atoms_), atoms) << text;
  }
  ReadInternal(kHeader + kInternalWater);
  const AtomArray water = Cartesian();
  EXPECT_NEAR(CartDistance(water(3).xyz, water(1).xyz), 0.96f, 1e-5f);
  EXPECT_NEAR(CartAngle(water(2).xyz, water(1).xyz, water(3).xyz) * kRadiansToDegrees, 104.5f, 1e-3f);
  EXPECT_EQ(atoms_(2).spcode, ElementIndexBySymbol("H"));

  ReadCartesian(kHeader + kCartesianWater);
  EXPECT_FALSE(error_.error) << error_.message;
  ASSERT_EQ(AtomCount(atoms_), 3);
  EXPECT_NEAR(Cartesian()(3).xyz[1], 0.93f, 1e-5f);
}

TEST_F(MopacFilesTest, TorsionOf300IsTheSameAsMinus60) {
  std::vector<AtomArray> models;
  for (const std::string t : {"300", "-60"}) {
    ReadInternal(kHeader + kInternalWater + "C  1.5 1 110.0 1 " + t + " 1 1 2 3\n");
    ASSERT_FALSE(error_.error) << error_.message;
    models.push_back(Cartesian());
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(models[0](4).xyz[k], models[1](4).xyz[k], 1e-5f);
  EXPECT_NEAR(TorsionAngle(models[0](4).xyz, models[0](1).xyz, models[0](2).xyz, models[0](3).xyz), -60.0f, 1e-3f);
}

TEST_F(MopacFilesTest, BrokenFilesGiveTheLineOfTheFault) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {kHeader + "O  0.0 0 0.0 0 0.0 0 0 0 0\nH  0.96 1 0.0 0\n", "Error on reading line 5 of zmt file"},
      {kHeader + "O  0.0 0 0.0 0 0.0 0 0 0 0\nHyd  0.96 1 0.0 0 0.0 0 1 0 0\n", "Error on reading line 5 of zmt file"},
      {kHeader + kInternalWater + "C  1.5 1 110.0 1 60 1 4 2 3\n", "Error on reading line 7 of zmt file"},
      {kHeader + kInternalWater + "C  1.5 1 110.0 1 60 1 1 1 3\n", "Error on reading line 7 of zmt file"},
      {kHeader + kInternalWater + "C  1.5 1 110.0 1 60 1 1 2 0\n", "Error on reading line 7 of zmt file"},
      {kHeader + "O  0.0 0 0.0 0 0.0 0 0 0 0\nH  0.96 1 0.0 0 x 0 1 0 0\n", "Error on reading line 5 of zmt file"},
  };
  for (const auto& [text, message] : cases) {
    ReadInternal(text);
    EXPECT_TRUE(error_.error) << text;
    EXPECT_EQ(error_.message, message) << text;
  }
  ReadCartesian(kHeader + "O  0.0 1 0.0 1 0.0 1\nH  0.96 1 0.0\n");
  EXPECT_EQ(error_.message, "Error on reading line 5 of MOPAC file");
  ReadCartesian(std::string("\x7f" "ELF\x01\x02\n\xff\xfe\x00\n", 11));
  EXPECT_FALSE(error_.error) << "junk without atom lines holds no atoms";
  EXPECT_EQ(AtomCount(atoms_), 0);
}

// The writer's Cartesian file is refused by the internal-coordinate reader on its first atom
// line and read back by the Cartesian one, as the import door does.
TEST_F(MopacFilesTest, WrittenFileReadsBackAsCartesian) {
  ReadCartesian(kHeader + kCartesianWater.substr(0, kCartesianWater.rfind("H ")));
  CodeSpecies(atoms_, kTriclinicCell);
  const AtomArray original = Cartesian();
  ASSERT_FALSE(WriteMopacFile(Path("water.mop"), 0, kTriclinicCell, atoms_, "water   ").error);
  EXPECT_EQ(FileLines(Path("water.mop")),
            (std::vector<std::string>{"PM6", "water", "All coordinates are cartesian",
                                      "O           0.0000    1    0.0000    1    0.0000    1",
                                      "H           0.9600    1    0.0000    1    0.0000    1"}));

  ReadMopacZMatrix(OpenForReading(Path("water.mop")), kTriclinicCell, atoms_, error_);
  EXPECT_EQ(error_.message, "Error on reading line 4 of zmt file");
  ReadMopacCartesian(OpenForReading(Path("water.mop")), kTriclinicCell, atoms_, error_);
  ASSERT_FALSE(error_.error) << error_.message;
  const AtomArray back = Cartesian();
  ASSERT_EQ(AtomCount(back), 2);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(back(2).xyz[k], original(2).xyz[k], 1e-4f);
}

// Internal coordinates measured independently on culgi_00 rebuild its raw geometry.
TEST_F(MopacFilesTest, InternalCoordinatesRebuildTheRawGeometry) {
  ReadMopacZMatrix(OpenForReading(StructureFixture("culgi_00_internal.mop")), kTriclinicCell, atoms_, error_);
  ASSERT_FALSE(error_.error) << error_.message;
  const AtomArray model = Cartesian();
  const RawReference ref = ReadRawReference("culgi_00.mol");
  ASSERT_EQ(AtomCount(model), ref.natoms);
  for (const auto& [pair, d] : ref.distances) {
    EXPECT_NEAR(CartDistance(model(pair.first).xyz, model(pair.second).xyz), d, 1e-3f)
        << pair.first << "-" << pair.second;
  }
}

}  // namespace
}  // namespace ket::test
