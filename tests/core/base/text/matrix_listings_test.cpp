#include "core/base/text/matrix_listings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "tests/core/crystal/space_group_record_test_support.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;

// What the standard output unit receives while write runs, read back from a file.
std::vector<std::string> StandardOutputLines(const std::function<void()>& write) {
  const auto path = std::filesystem::temp_directory_path() / ("ket_stdout_" + std::to_string(getpid()) + ".lis");
  UnitOpenSpec how;
  how.status = "replace";
  UnitOpen(6, path.string(), how);
  write();
  UnitClose(6);
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(path);
  return lines;
}

std::vector<std::string> Labels(int n) {
  std::vector<std::string> labels;
  for (int i = 1; i <= n; ++i) labels.push_back("p" + std::to_string(i));
  return labels;
}

TEST(PrintLabelledMatrix, TwoBlocksOfSixAndFourColumns) {
  constexpr int n = 10;
  Array<double, 2> m(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) m(i, j) = i == j ? 1.0 : 0.01 * i - 0.001 * j;
  }
  const auto labels = Labels(n);
  std::vector<std::string> lines;
  const auto standard = StandardOutputLines([&] { lines = CapturedLines([&](int u) { PrintLabelledMatrix(m, n, labels, 4, u); }); });
  EXPECT_TRUE(standard.empty());
  ASSERT_EQ(lines.size(), 22u);  // per block a header line and ten rows
  // Cells of 4 + 7 = 11 characters from column 15, labels centred.
  EXPECT_EQ(lines[0], std::string(14, ' ') + "     p1         p2         p3         p4         p5         p6    ");
  EXPECT_EQ(lines[1].substr(0, 14), " p1           ");
  EXPECT_EQ(lines[1].size(), 14u + 6 * 11);
  // Row i holds m(j, i): m(2, 1) = 0.019 in the second cell.
  EXPECT_EQ(lines[1].substr(14, 22), "1.000      0.01900    ");
  EXPECT_EQ(lines[11], std::string(14, ' ') + "     p7         p8         p9        p10    ");
  EXPECT_EQ(lines[12].size(), 14u + 4 * 11);
}

TEST(PrintLabelledMatrix, LongRowLabelIsOverwrittenAtColumn15) {
  Array<double, 2> m(1, 1);
  m(1, 1) = 0.5;
  const std::vector<std::string> labels = {"a_very_long_label"};
  const auto lines = CapturedLines([&](int u) { PrintLabelledMatrix(m, 1, labels, 3, u); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], " a_very_long_l0.500     ");
}

TEST(PrintLabelledVector, OneBlockAndATitleOnStandardOutput) {
  const std::vector<double> v = {1.5, -2.25, 1000.0};
  const std::vector<std::string> labels = {"x", "y", "z"};
  std::vector<std::string> lines;
  const auto standard = StandardOutputLines(
      [&] { lines = CapturedLines([&](int u) { PrintLabelledVector(v, labels, 3, u, "Shifts"); }); });
  ASSERT_EQ(standard.size(), 2u);
  EXPECT_EQ(standard[0], "");
  EXPECT_EQ(standard[1], std::string(40, ' ') + "Shifts" + std::string(40, ' '));
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(14, ' ') + "    x         y         z     ",
                                             std::string(14, ' ') + "1.50      -2.25     1.00E+03  "}));
}

}  // namespace
}  // namespace ket
