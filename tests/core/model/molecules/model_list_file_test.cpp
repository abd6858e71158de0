#include "core/model/molecules/model_list_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"

namespace ket {
namespace {

class ModelListFileTest : public test::TempDirTest {
 protected:
  static constexpr int kUnit = 47;

  void OpenNew(const std::string& name) {
    UnitOpenSpec how;
    how.form = "unformatted";
    how.status = "replace";
    ASSERT_EQ(UnitOpen(kUnit, Path(name), how), iostat::kOk);
  }
  void OpenOld(const std::string& name) {
    UnitOpenSpec how;
    how.form = "unformatted";
    how.status = "old";
    ASSERT_EQ(UnitOpen(kUnit, Path(name), how), iostat::kOk);
  }
  void Write(const std::string& name, const ModelList& list) {
    OpenNew(name);
    const ERROR_TYPE err = SaveModelList(kUnit, list);
    EXPECT_FALSE(err.error) << err.message;
    UnitClose(kUnit);
  }
  void Read(const std::string& name, ModelList& list, int& count, ERROR_TYPE& err) {
    OpenOld(name);
    ReadModelList(kUnit, list, count, err);
    UnitClose(kUnit);
  }
};

std::string HexFixture(const std::string& name) {
  std::ifstream in(std::string(KET_TEST_DATA) + "/model_lists/" + name);
  std::string bytes, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string hex;
    while (words >> hex) bytes.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
  }
  return bytes;
}

// The model of the fixture: one atom with a distinct value in every field, one bond, ten scores.
ModelList FixtureList() {
  ModelList list;
  ResizeModelList(list, 1);
  ModelRecord& m = list(1);
  ResizeAtomArray(m.atoms, 1);
  ATOM_TYPE& a = m.atoms(1);
  a.xyz[0] = 0.125f;
  a.xyz[1] = 0.25f;
  a.xyz[2] = 0.375f;
  a.biso = 2.5f;
  const float aniso[6] = {0.5f, 0.75f, 1.25f, -0.0625f, 0.03125f, -0.015625f};
  for (int i = 0; i < 6; ++i) a.aniso[i] = aniso[i];
  a.occ = 0.875f;
  a.sitefac = 0.1875f;
  a.zcode = 60000.0f;
  a.spcode = 20003;
  a.label = "C3_alt          ";
  a.altloc = 65;
  a.aux1 = -7;
  a.aux2 = 11;
  a.bpar = 13;
  a.aux3 = -17;
  a.elem = 6;
  a.sxyz[0] = 0.001953125f;
  a.sxyz[1] = 0.00390625f;
  a.sxyz[2] = 0.0078125f;
  a.aux4 = 19;
  a.aux5 = -23;
  ResizeBondArray(m.bonds, 1);
  m.bonds(1) = BOND_TYPE{1, 2, 1.53125f, 0.3f, 2};
  const float scores[10] = {1.5f, -2.0f, 3.25f, 4.0f, 0.0f, 6.125f, 7.0f, 8.5f, 2.0f, 10.75f};
  for (int k = 1; k <= 10; ++k) m.scores(k) = scores[k - 1];
  return list;
}

TEST_F(ModelListFileTest, FixtureIsWrittenByteForByteAndReadBackEqual) {
  const std::string expected = HexFixture("one_model.hex");
  ASSERT_EQ(expected.size(), 12u + 12u + 124u + 12u + 28u + 48u);
  const ModelList list = FixtureList();
  Write("one.bin", list);
  EXPECT_EQ(test::FileBytes(Path("one.bin")), expected);

  test::WriteFileBytes(Path("fixture.bin"), expected);
  ModelList back;
  int count = -1;
  ERROR_TYPE err;
  Read("fixture.bin", back, count, err);
  EXPECT_FALSE(err.error) << err.message;
  EXPECT_EQ(count, 1);
  ASSERT_EQ(ModelCount(back), 1);
  EXPECT_EQ(back(1).atoms(1), list(1).atoms(1));
  EXPECT_EQ(back(1).bonds(1), list(1).bonds(1));
  EXPECT_EQ(back(1).scores, list(1).scores);
}

TEST_F(ModelListFileTest, EmptyModelsImagesAndTheOldListAreNotCarried) {
  ModelList list = FixtureList();
  ResetImageList(list(1).images, 1);
  ResizeModelListKeep(list, 2);  // the second model: no atoms, no bonds
  list(2).scores(1) = 4.0f;
  Write("two.bin", list);

  ModelList back;
  ResizeModelList(back, 5);
  back(1).scores(1) = 99.0f;
  int count = 0;
  ERROR_TYPE err;
  Read("two.bin", back, count, err);
  EXPECT_FALSE(err.error);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(ModelCount(back), 2);
  EXPECT_EQ(back(1).scores(1), 1.5f);
  EXPECT_FALSE(back(1).images.allocated());
  EXPECT_FALSE(back(2).atoms.allocated());
  EXPECT_FALSE(back(2).bonds.allocated());
  EXPECT_EQ(back(2).scores(1), 4.0f);

  // The empty model is the records 0, 0 and the scores.
  const std::string bytes = test::FileBytes(Path("two.bin"));
  const std::string tail = bytes.substr(bytes.size() - (12 + 12 + 48));
  EXPECT_EQ(tail.substr(0, 24), std::string("\4\0\0\0\0\0\0\0\4\0\0\0\4\0\0\0\0\0\0\0\4\0\0\0", 24));
}

TEST_F(ModelListFileTest, EmptyListIsTheSingleRecordZero) {
  Write("empty.bin", ModelList{});
  EXPECT_EQ(test::FileBytes(Path("empty.bin")), std::string("\4\0\0\0\0\0\0\0\4\0\0\0", 12));
  ModelList back = FixtureList();
  int count = -1;
  ERROR_TYPE err;
  Read("empty.bin", back, count, err);
  EXPECT_FALSE(err.error);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ModelCount(back), 0);
}

TEST_F(ModelListFileTest, CutFileKeepsTheModelsReadAndReportsTheError) {
  std::string bytes = HexFixture("one_model.hex");
  bytes[4] = 2;  // the count says two models, the file holds one
  test::WriteFileBytes(Path("cut.bin"), bytes);
  ModelList back;
  int count = 0;
  ERROR_TYPE err;
  Read("cut.bin", back, count, err);
  EXPECT_TRUE(err.error);
  EXPECT_EQ(err.message, "Error on reading structure");
  EXPECT_EQ(count, 2);
  ASSERT_EQ(ModelCount(back), 2);
  EXPECT_EQ(back(1).atoms(1).label, "C3_alt          ");
  EXPECT_EQ(back(1).scores(10), 10.75f);
  EXPECT_FALSE(back(2).atoms.allocated());
  EXPECT_EQ(back(2).scores(1), 0.0f);
}

// A 4-byte little-endian integer.
std::string Int(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
  return s;
}
std::string Record(const std::string& payload) {
  return Int(static_cast<std::int32_t>(payload.size())) + payload + Int(static_cast<std::int32_t>(payload.size()));
}

TEST_F(ModelListFileTest, DamagedFilesAreErrorsNotAllocations) {
  const std::string atom(116, '\1');
  const std::string scores(40, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    int models;  // entries the list ends with; -1 = the list as it was
  };
  const std::vector<Case> cases = {
      {"no count", "", -1},
      {"count of eight bytes", Record(Int(1) + Int(1)), -1},
      {"negative model count", Record(Int(-1)), -1},
      {"huge model count", Record(Int(2147483647)) + Record(Int(0)) + Record(Int(0)) + Record(scores), 2},
      {"huge atom count", Record(Int(1)) + Record(Int(2147483647)) + Record(atom), 1},
      {"atom record one byte short", Record(Int(1)) + Record(Int(1)) + Record(atom.substr(1)), 1},
      {"two atoms counted, one stored", Record(Int(1)) + Record(Int(2)) + Record(atom) + Record(Int(0)) + Record(scores), 1},
      {"negative bond count", Record(Int(1)) + Record(Int(0)) + Record(Int(-4)) + Record(scores), 1},
      {"bond record of an atom", Record(Int(1)) + Record(Int(0)) + Record(Int(1)) + Record(atom) + Record(scores), 1},
      {"scores cut", Record(Int(1)) + Record(Int(0)) + Record(Int(0)) + Record(scores.substr(4)), 1},
      {"marker after the record wrong", Record(Int(1)) + Int(4) + Int(0) + Int(5), 1},
  };
  for (const Case& c : cases) {
    test::WriteFileBytes(Path("bad.bin"), c.bytes);
    ModelList back;
    ResizeModelList(back, 3);
    int count = 0;
    ERROR_TYPE err;
    Read("bad.bin", back, count, err);
    EXPECT_TRUE(err.error) << c.what;
    EXPECT_EQ(err.message, "Error on reading structure") << c.what;
    EXPECT_EQ(ModelCount(back), c.models < 0 ? 3 : c.models) << c.what;
    if (c.models > 0) {
      EXPECT_FALSE(back(c.models).atoms.allocated()) << c.what;
    }
  }
}

TEST_F(ModelListFileTest, FailedWritesAreReported) {
  const ModelList list = FixtureList();
  UnitOpenSpec how;
  how.form = "unformatted";
  how.status = "old";
  ASSERT_EQ(UnitOpen(kUnit, "/dev/full", how), iostat::kOk);
  const ERROR_TYPE full = SaveModelList(kUnit, list);
  EXPECT_TRUE(full.error);
  EXPECT_NE(full.message.find("Error on writing the model list"), std::string::npos) << full.message;
  UnitClose(kUnit);

  const ERROR_TYPE closed = SaveModelList(kUnit, list);
  EXPECT_TRUE(closed.error);
  EXPECT_EQ(closed.code, iostat::kUnitNotOpen);
  EXPECT_TRUE(SaveModelRecord(kUnit, list(1).atoms, list(1).bonds).error);
}

}  // namespace
}  // namespace ket
