#include "core/files/xyz_files.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/files/small_format_test_support.hpp"

namespace ket::test {
namespace {

class XyzFilesTest : public SmallFormatTest {
 protected:
  void ReadText(const std::string& text) { ReadXYZFile(OpenText(text), kTriclinicCell, atoms_, error_); }
  AtomArray atoms_;
  ERROR_TYPE error_;
};

// Distances of the model are those of the raw columns, whatever cell the model is kept in.
TEST_F(XyzFilesTest, DistancesAreThoseOfTheRawFile) {
  ReadXYZFile(OpenForReading(StructureFixture("test3d.xyz")), kTriclinicCell, atoms_, error_);
  ASSERT_FALSE(error_.error) << error_.message;
  const AtomArray cartesian = CartesianCopy(atoms_, kTriclinicCell);
  ASSERT_EQ(AtomCount(cartesian), 25);
  EXPECT_EQ(atoms_(1).spcode, ElementIndexBySymbol("C"));
  const RawReference ref = ReadRawReference("test3d.xyz");
  ASSERT_EQ(ref.natoms, 25);
  for (const auto& [pair, d] : ref.distances) {
    EXPECT_NEAR(CartDistance(cartesian(pair.first).xyz, cartesian(pair.second).xyz), d, 1e-3f)
        << pair.first << "-" << pair.second;
  }
}

// The announced count is an upper bound: a shorter file gives the atoms it holds, and a count
// far beyond the file costs nothing.
TEST_F(XyzFilesTest, FileShorterThanItsCountGivesTheAtomsRead) {
  for (const std::string count : {"3", "999999999"}) {
    ReadText(count + "\ncomment\nC 0 0 0\nXq 1.5 0 0\n");
    EXPECT_FALSE(error_.error) << error_.message;
    ASSERT_EQ(AtomCount(atoms_), 2) << count;
    EXPECT_EQ(atoms_(2).spcode, 0) << "an unknown element is no error";
    EXPECT_EQ(TrimmedText(atoms_(2).label), "Xq");
  }
}

TEST_F(XyzFilesTest, BrokenFilesGiveTheReadersMessages) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Cannot read this file"},
      {"0\ncomment\n", "Cannot read this file"},
      {"three\ncomment\nC 0 0 0\n", "Error on reading line 1"},
      {"3\n", "Error on reading line 2"},
      {"2.5\ncomment\nC 0 0 0\n", "Error on reading line 1"},
      {std::string("\x7f" "ELF\x01\x02\0\0\xff\n\x03\x04\n", 14), "Error on reading line 1"},
      {"2\ncomment\nC1 0 0 0\n", "Error on reading line 3"},
      {"2\ncomment\nC 0 0 0\nO 1 0 0 -0.5\n", "Error on reading line 4"},
      {"2\ncomment\nC 0 0 0\n\n", "Error on reading line 4"},
      {"2\ncomment\nC 0 0\n", "Error on reading line 3"},
      {"2\ncomment\nC 0 0 zero\n", "Error on reading line 3"},
      {"2\ncomment\nCal 0 0 0\n", "Error on reading line 3"},
  };
  for (const auto& [text, message] : cases) {
    ReadText(text);
    EXPECT_TRUE(error_.error) << text;
    EXPECT_EQ(error_.message, message) << text;
  }
}

TEST_F(XyzFilesTest, WriterLayoutAndReadBack) {
  ReadText("1\nx\nC 0 0 0\n");
  CodeSpecies(atoms_, kTriclinicCell);
  ASSERT_FALSE(WriteXYZFile(Path("one.xyz"), 0, atoms_, kTriclinicCell, "Structure one  ").error);
  EXPECT_EQ(FileLines(Path("one.xyz")),
            (std::vector<std::string>{"1", "Structure one", "C     0.00000    0.00000    0.00000"}));
  EXPECT_EQ(FileLines(Path("one.xyz"))[2].size(), 35u);

  ReadXYZFile(OpenForReading(StructureFixture("test3d.xyz")), kTriclinicCell, atoms_, error_);
  const AtomArray original = CartesianCopy(atoms_, kTriclinicCell);
  CodeSpecies(atoms_, kTriclinicCell);
  ASSERT_FALSE(WriteXYZFile(Path("back.xyz"), 0, atoms_, kTriclinicCell, "Structure test3d").error);
  ReadXYZFile(OpenForReading(Path("back.xyz")), kTriclinicCell, atoms_, error_);
  ASSERT_FALSE(error_.error) << error_.message;
  const AtomArray back = CartesianCopy(atoms_, kTriclinicCell);
  ASSERT_EQ(AtomCount(back), AtomCount(original));
  for (int i = 1; i <= AtomCount(back); ++i) {
    EXPECT_EQ(back(i).label, original(i).label);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back(i).xyz[k], original(i).xyz[k], 1e-4f);
  }
}

}  // namespace
}  // namespace ket::test
