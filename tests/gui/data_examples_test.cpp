// Runs the bundled small-molecule examples through the built program, headless, and checks the
// key lines of the data job's listing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number that follows the first occurrence of key in text (NaN when key is absent).
double NumberAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return std::nan("");
  return std::stod(text.substr(at + key.size(), 20));
}

struct Expected {
  const char* name;
  const char* merged;  // the count of independent reflections
  double rint;         // merging R in per cent (negative for merged data)
  double b_iso;        // from the legend of the Wilson plot
  double scale;
  double mean_e2_1;    // <|E^2 - 1|> of all data
};

class DataExample : public ::testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ket_data_" + std::to_string(getpid()) + "_" + GetParam().name);
    fs::create_directories(root_ / "home");
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_P(DataExample, ReadsMergesAndNormalises) {
  const Expected& e = GetParam();
  const fs::path source = fs::path(KET_SOURCE_DIR) / "examples" / e.name;
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().extension() == ".ket" || entry.path().extension() == ".hkl")
      fs::copy_file(entry.path(), root_ / entry.path().filename());
  const std::string command = "cd '" + root_.string() + "' && env -i HOME='" + (root_ / "home").string() +
                              "' PATH=/usr/bin:/bin '" + KET_PROGRAM + "' " + e.name + ".ket >stdout 2>stderr";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(root_ / "stderr");
  const std::string out = Slurp(root_ / (std::string(e.name) + ".out"));
  EXPECT_NE(out.find(std::string(e.merged) + "  independent input reflections"), std::string::npos) << out;
  if (e.rint >= 0.0) {
    EXPECT_NEAR(NumberAfter(out, "Rint(F) ="), e.rint, 0.02);
  } else {
    EXPECT_EQ(out.find("Rint(F) ="), std::string::npos);
  }
  EXPECT_NEAR(NumberAfter(out, "*           b(iso) ="), e.b_iso, 0.01);
  EXPECT_NEAR(NumberAfter(out, "*            scale =") / e.scale, 1.0, 0.002);
  EXPECT_NEAR(NumberAfter(out, "   mod(E**2-1)"), e.mean_e2_1, 0.002);
  EXPECT_NE(out.find(" of  F's > param * sigma(F)"), std::string::npos);
  EXPECT_NE(out.find(" Ketora ends OK on: " + std::string(e.name) + "\n"), std::string::npos);
  EXPECT_EQ(out.find("ERROR"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DataExample,
    ::testing::Values(Expected{"sucrose", "1521", 1.41, 0.99590, 0.78989, 0.752},
                      Expected{"sh2185", "2090", 2.15, 2.04125, 0.01831, 0.807},
                      Expected{"malbac", "7595", -1.0, 3.71593, 1.03758, 0.945},
                      Expected{"phos", "1602", 3.85, 1.23604, 21.75889, 0.872},
                      Expected{"cssncl3", "59", 2.32, 2.87309, 13.44664, 0.723}),
    [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

}  // namespace
