#include "core/data/reflections/mtz_phases.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "tests/core/data/reflections/mtz_test_support.hpp"

namespace ket {
namespace {

class MtzPhasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test::UseGroupAndCell("p 1", {10, 11, 12, 90, 90, 90}), 0);
    test::FillWorkingList({{1, 2, 3, 50, 1, 0, 7, 5.0f, 0.9f}, {2, 0, 1, 60, 1, 0, 7, 5.0f, 0.9f},
                           {1, 1, 1, 70, 1, 0, 7, 5.0f, 0.9f}, {3, 1, 2, 80, 1, 0, 7, 5.0f, 0.9f}});
    MaxIndex = {3, 3, 3};
    KnownPhasesMode = 0;
  }
  // Writes H K L F SIGF PUB PHIC FOM FC with the rows given.
  void WriteFile(const std::vector<std::vector<float>>& rows) {
    ASSERT_EQ(test::WriteMtzTable(path_, {"H", "K", "L", "F", "SIGF", "PUB", "PHIC", "FOM", "FC"}, "HHHFQPPWF", rows), 0)
        << MessageText;
  }
  // Opens the file asking for labels, reads the phases and closes it.
  int Read(std::initializer_list<const char*> labels, int known_phases) {
    int i = 0;
    for (int c = 1; c <= kMtzColumnSlots; ++c) MtzColumnLabels(c).clear();
    for (const char* label : labels) MtzColumnLabels(++i) = label;
    MtzLabelsPreset = 1;
    MtzFileColumns.FileName = path_;
    CellRecord cell;
    int known = 1, symmetry = 1, status = 0;
    OpenMTZInput(1, cell, known, symmetry, status);
    OpenMTZInput(2, cell, known, symmetry, status);
    EXPECT_EQ(status, 0) << MessageText;
    KnownPhasesMode = known_phases;
    int read_status = 1;
    ReadMTZPhases(read_status);
    OpenMTZInput(3, cell, known, symmetry, status);
    return read_status;
  }
  test::MtzState state_;
  test::ScratchDirectory dir_;
  std::string path_ = dir_.File("phases.mtz");
};

TEST_F(MtzPhasesTest, RecordsFillTheirReflectionsByIndex) {
  WriteFile({
      {-1, -2, -3, 40, 1, 0, 30, 0.8f, 33},      // Friedel mate of reflection 1: phase negated
      {2, 0, 1, 40, 1, 0, 0, 0.7f, 44},          // phase 0 is stored as 360
      {1, 1, 1, -999.99f, 1, 0, 120, 0.6f, 55},  // amplitude missing: 0, 0, -999
      {0, 3, 3, 40, 1, 0, 90, 0.5f, 66},         // not in the working list
  });
  for (int known_phases : {0, 1}) {
    SCOPED_TRACE(known_phases);
    for (int j = 1; j <= 4; ++j) Phase(j) = 7;
    // With a known-phase column the phase, weight and third value are one column further on.
    const int status = known_phases == 0 ? Read({"H", "K", "L", "F", "SIGF", "PHIC", "FOM", "FC"}, 0)
                                         : Read({"H", "K", "L", "F", "SIGF", "PUB", "PHIC", "FOM", "FC"}, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Phase(1), 330);
    EXPECT_FLOAT_EQ(Weight(1), 0.8f);
    EXPECT_FLOAT_EQ(CalcAmplitude(1), 33.0f);
    EXPECT_EQ(Phase(2), 360);
    EXPECT_EQ(Phase(3), 0);
    EXPECT_FLOAT_EQ(Weight(3), 0.0f);
    EXPECT_FLOAT_EQ(CalcAmplitude(3), -999.0f);
    EXPECT_EQ(Phase(4), 7);  // no record: unchanged
    EXPECT_FLOAT_EQ(Weight(4), 0.9f);
  }
  EXPECT_EQ(IndexGridRow, 7);
  EXPECT_EQ(IndexGridPlane, 49);
  EXPECT_EQ(IndexGridOffset, 3 * 49 + 3 * 7 + 3);
}

}  // namespace
}  // namespace ket
