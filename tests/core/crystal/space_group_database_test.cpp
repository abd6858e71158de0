#include "core/crystal/space_group_database.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

// tests/data/space_group_database.spg: three type records (the third with a negative type field),
// then groups, the end marker and one synonym line.
class SpaceGroupDataBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { SpgFilePath = std::string(KET_TEST_DATA) + "/space_group_database.spg"; }
  int Lookup(const std::string& symbol) { return LookupSpaceGroupDataBase(symbol, values_, count_, type_); }
  std::vector<float> Values(int from, int to) const {
    std::vector<float> v;
    for (int i = from; i <= to; ++i) v.push_back(values_(i));
    return v;
  }

  test::ListingCapture listing_;
  FixedArray<float, kDataBaseValueCount> values_;
  int count_ = -1;
  int type_ = -1;
};

TEST_F(SpaceGroupDataBaseTest, RecordGivesBothBlocksWithImpliedDecimals) {
  // Blanks are normalised; the Patterson box comes from type record 2, with its condition.
  EXPECT_EQ(Lookup("  p  21/c       "), 14);
  EXPECT_EQ(type_, 2);
  EXPECT_EQ(count_, 34);
  const std::vector<float> fourier = {0, 1, 0, 0.25f, 0, 1, 0, 0, 0, 1, 1, 0, -1, -0.25f, 1, 0, 0};
  const std::vector<float> patterson = {0, 0.5f, 0, 1, 0, 0.5f, 0, 1, 1, 0, -1, 0.25f, 1, 0, 0, 0, 0};
  EXPECT_EQ(Values(1, 17), fourier);
  EXPECT_EQ(Values(18, 34), patterson);
  EXPECT_EQ(values_(35), 9.9f);
  EXPECT_EQ(values_(120), 9.9f);

  // Fields without a point take one implied decimal; blank fields read as 0.
  EXPECT_EQ(Lookup("p 1"), 1);
  EXPECT_EQ(Values(1, 6), (std::vector<float>{0, 0.5f, 0, 1, 0, 1}));

  // Type field 0: the Patterson block repeats the Fourier block, conditions included.
  EXPECT_EQ(Lookup("p 2 2 2"), 16);
  EXPECT_EQ(type_, 0);
  EXPECT_EQ(count_, 34);
  EXPECT_EQ(Values(1, 6), (std::vector<float>{0, 0.5f, 0, 0.5f, 0, 1}));
  EXPECT_EQ(Values(18, 34), Values(1, 17));
  EXPECT_EQ(Values(11, 16), (std::vector<float>{1, 0, 1, 0, 0, -1}));

  // A type record read with a negative type field, from a line ending in CR LF.
  EXPECT_EQ(Lookup("c 2/c"), 15);
  EXPECT_EQ(type_, 3);
  EXPECT_NEAR(values_(13 + 1), 1.0f / 1.333f, 1e-6f);
  EXPECT_TRUE(MessageText.empty());
}

TEST_F(SpaceGroupDataBaseTest, NotFound) {
  struct Case {
    const char* symbol;
    int type;
  };
  // Missing type record, type record of another number, past the end marker, too long a name.
  const Case cases[] = {{"p 4", 26}, {"p 3", 4}, {"p 4 2 2", 0}, {"p 21/c 1 2 3 4", 0}, {"q 1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    EXPECT_EQ(Lookup(c.symbol), 0);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(type_, c.type);
  }
  EXPECT_TRUE(MessageText.empty());
}

TEST_F(SpaceGroupDataBaseTest, RecordsWithMoreConditionsThanTheBoxesHoldAreRefused) {
  for (const char* symbol : {"p 6", "p 6 2 2"}) {
    SCOPED_TRACE(symbol);
    MessageText.clear();
    EXPECT_EQ(Lookup(symbol), 0);
    EXPECT_EQ(count_, 0);
    EXPECT_NE(MessageText.find("Too many box conditions"), std::string::npos);
    EXPECT_NE(MessageText.find(symbol), std::string::npos);
  }
}

TEST_F(SpaceGroupDataBaseTest, MissingFileShowsTheOpenError) {
  SpgFilePath = "/nonexistent/Ket.spg";
  EXPECT_EQ(Lookup("p 1"), 0);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(type_, 0);
  EXPECT_EQ(MessageText.rfind(" Open error, code =", 0), 0u);
  EXPECT_NE(MessageText.find(" file is /nonexistent/Ket.spg"), std::string::npos);
  EXPECT_NE(listing_.Text().find("ERROR"), std::string::npos);
}

TEST_F(SpaceGroupDataBaseTest, DiagnosticListing) {
  DiagnosticLevel = 1;
  Lookup("p 2 2 2");
  Lookup("p 4");
  const std::string text = listing_.Text();
  EXPECT_EQ(text.rfind(" p 2 2 2            17\n"
                       "   0.000  0.500  0.000  0.500  0.000  1.000  0.000  0.000  0.000  0.000\n",
                       0),
            0u);
  EXPECT_NE(text.find(" p 2 2 2            34\n"), std::string::npos);
  EXPECT_NE(text.find("\n  string not found\n"), std::string::npos);
}

// Every group record of the installation's data base reads, with its Patterson box from a valid
// type record; the boxes are plain (no conditions) and lie within the cell.
TEST_F(SpaceGroupDataBaseTest, InstallationDataBaseReads) {
  SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
  std::ifstream file(SpgFilePath);
  std::string line;
  int records = 0;
  while (std::getline(file, line) && line.rfind("$$$$", 0) != 0) {
    const std::string name = line.substr(0, 12);
    const int number = std::stoi(line.substr(15, 5));
    SCOPED_TRACE(name);
    EXPECT_EQ(Lookup(name), number);
    EXPECT_EQ(count_, 24);
    EXPECT_GE(type_, 1);
    EXPECT_LE(type_, 26);
    for (int i = 1; i <= 24; ++i) {
      EXPECT_GE(values_(i), 0.0f);
      EXPECT_LE(values_(i), 1.0f);
    }
    ++records;
  }
  EXPECT_GT(records, 230);
  EXPECT_TRUE(MessageText.empty());
  EXPECT_EQ(Lookup("p 21/c"), 14);
  EXPECT_EQ(Values(1, 6), (std::vector<float>{0, 1, 0, 1, 0, 0.25f}));
}

class MapBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CellRecord cell;
    cell(1) = 10.0f;
    cell(2) = 30.0f;
    cell(3) = 1.0f;
    cell(4) = cell(5) = cell(6) = 90.0f;
    WorkingCell = cell;
  }
};

TEST_F(MapBoxTest, BoxesOnTheGridFromTheLookUp) {
  FixedArray<float, kDataBaseValueCount> values;
  values.fill(9.9f);
  const float block[] = {0, 1, 0, 0.25f, 0, 1, 0, 0, 0, 1, 1, 0, -1, -0.25f, 1, 0, 0,
                         0, 0.5f, 0, 1, 0, 0.5f, 0, 1, 1, 0, -1, 0.25f, 1, 0, 0, 0, 0};
  for (int i = 0; i < 34; ++i) values(i + 1) = block[i];
  SetAsymmetricUnitBoxes(14, values, 2);

  // 10 A: 33 points lowered to 32; 30 A: the single-precision quotient gives 99, lowered to 96;
  // 1 A: at least 4.
  const MAP_BOX_TYPE& f = AsymUnitBox;
  EXPECT_TRUE(f.GridPoints == (FixedArray<float, 3>{32, 96, 4}));
  EXPECT_TRUE(f.GridStep == (FixedArray<float, 3>{1, 1, 1}));
  EXPECT_TRUE(f.UpperLimit == (FixedArray<float, 3>{32, 24, 4}));
  EXPECT_TRUE(f.LowerLimit == (FixedArray<float, 3>{0, 0, 0}));
  EXPECT_TRUE(f.LimitFractions == (FixedArray<float, 6>{0, 0, 0, 1, 0.25f, 1}));
  EXPECT_EQ(f.ConditionCount(2, 2), 1);
  EXPECT_EQ(f.ConditionCount(1, 2), 0);
  EXPECT_EQ(f.ConditionTerms(2, 2, 1, 4), -0.25f);
  EXPECT_EQ(f.LongestAxis, 1);
  EXPECT_EQ(f.MiddleAxis, 2);

  const MAP_BOX_TYPE& p = PattersonUnitBox;
  EXPECT_TRUE(p.UpperLimit == (FixedArray<float, 3>{16, 96, 2}));
  EXPECT_EQ(p.ConditionCount(1, 2), 1);
  EXPECT_EQ(p.ConditionCount(2, 2), 0);
  EXPECT_EQ(p.ConditionTerms(1, 2, 1, 4), 0.25f);
  EXPECT_EQ(p.LongestAxis, 2);
  EXPECT_EQ(p.MiddleAxis, 1);
}

TEST_F(MapBoxTest, DefaultBoxesWhenTheGroupIsNotFound) {
  FixedArray<float, kDataBaseValueCount> values;
  values.fill(9.9f);
  AsymUnitBox.ConditionCount(2, 2) = 3;
  struct Case {
    int family;
    float y, z;
  };
  for (const Case& c : {Case{1, 1.0f, 1.0f}, Case{2, 0.5f, 1.0f}, Case{4, 0.5f, 0.5f}}) {
    SCOPED_TRACE(c.family);
    SetAsymmetricUnitBoxes(0, values, c.family);
    for (const MAP_BOX_TYPE* box : {&AsymUnitBox, &PattersonUnitBox}) {
      EXPECT_TRUE(box->LimitFractions == (FixedArray<float, 6>{0, 0, 0, 0.5f, c.y, c.z}));
      EXPECT_TRUE(box->UpperLimit == (FixedArray<float, 3>{16, 96 * c.y, 4 * c.z}));
      for (int axis = 1; axis <= 3; ++axis)
        for (int bound = 1; bound <= 2; ++bound) EXPECT_EQ(box->ConditionCount(axis, bound), 0);
    }
  }
  // Equal extents: the first is the shortest, the next the longest.
  for (int i = 1; i <= 3; ++i) WorkingCell(i) = 10.0f;
  SetAsymmetricUnitBoxes(0, values, 6);
  EXPECT_EQ(AsymUnitBox.LongestAxis, 2);
  EXPECT_EQ(AsymUnitBox.MiddleAxis, 3);
}

}  // namespace
}  // namespace ket
