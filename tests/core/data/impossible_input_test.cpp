// Replays of directive and data files that once crashed the data job, overflowed, ate memory or
// ended OK with NaN (tests/data/impossible_input, provenance in its README): each run must end
// with status -1, or through the fatal stop of an allocation refused, and an error box that says
// what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/data/reflections/data_job.hpp"
#include "tests/core/data/reflections/data_job_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(KET_TEST_DATA) / "impossible_input";
const fs::path kExamples = fs::path(KET_SOURCE_DIR) / "examples";

// The sub-directive lines of the first data job of a directive file: from the line after "%d..."
// to the next line that starts with "%".
std::vector<std::string> DataLines(const fs::path& ket) {
  std::ifstream in(ket);
  std::vector<std::string> lines;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.starts_with("%")) {
      if (inside) break;
      inside = line.starts_with("%d");
      continue;
    }
    if (inside && !line.starts_with(">")) lines.push_back(line);
  }
  return lines;
}

struct ReplayCase {
  const char* name;
  const char* example;
  // A part of the error message; empty where the data may be refused by their reader first.
  const char* reason;
  bool stops = false;  // the run ends through the fatal stop, as allocation errors do
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class ImpossibleInputTest : public test::DataJobFixture, public ::testing::WithParamInterface<ReplayCase> {
 protected:
  // Runs the data job of the case's directive file on a copy of its folder; a data file the
  // folder lacks is the bundled example's of the same name. Returns the status and keeps the
  // listing.
  int Replay(const ReplayCase& c) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(kExamples / c.example))
      if (entry.path().extension() != ".ket") fs::copy_file(entry.path(), data / entry.path().filename());
    fs::path ket;
    for (const auto& entry : fs::directory_iterator(kCases / c.name)) {
      fs::copy_file(entry.path(), data / entry.path().filename(), fs::copy_options::overwrite_existing);
      if (entry.path().extension() == ".ket") ket = entry.path();
    }
    // The run reads its files from where it runs, as in the folder of a directive file. (A test
    // before may have left the process in a directory it removed.)
    std::error_code no_directory;
    fs::path saved = fs::current_path(no_directory);
    if (no_directory) saved = fs::temp_directory_path();
    fs::current_path(data);
    Queue(DataLines(ket));
    ExtendedReflectionCount = 0;  // as at the start of a run: no reflections generated yet
    test::ListingCapture capture;
    ::testing::internal::CaptureStderr();
    int status = 0;
    stopped_ = false;
    try {
      ReadDataJob(status);
    } catch (const RunStopped&) {
      stopped_ = true;
    }
    ::testing::internal::GetCapturedStderr();
    fs::current_path(saved);
    listing_ = capture.Text();
    return status;
  }
  std::string listing_;
  bool stopped_ = false;
};

TEST_P(ImpossibleInputTest, EndsWithAClearError) {
  const ReplayCase& c = GetParam();
  const int status = Replay(c);
  EXPECT_EQ(stopped_, c.stops);
  if (!c.stops) {
    EXPECT_EQ(status, -1);
  }
  EXPECT_NE(listing_.find("*                                ERROR                                 *"), std::string::npos)
      << listing_;
  EXPECT_NE(MessageText.find(c.reason), std::string::npos) << MessageText;
}

const ReplayCase kReplays[] = {
    {"negative_atom_count", "cssncl3", "the number of atoms of one species must lie between 0 and 100000000"},
    {"atom_count_beyond_int", "alga", "the number of atoms of one species must lie between 0 and 100000000"},
    {"atom_count_times_z_beyond_int", "phos", "the cell angle alpha = 0.00000 is not between 0 and 180"},
    {"flat_cell_space_group_auto", "alga", "the cell angle alpha = 0.00000 is not between 0 and 180"},
    {"huge_cell_edge", "sucrose", "the cell edge b = 0.100000E+21 is beyond 10000 Angstrom"},
    {"cell_beyond_packed_indices", "cssncl3", "give indices up to 1841,\n beyond the range of the program"},
    {"one_resolution_space_group_auto", "cssncl3", "The space group cannot be determined."},
    {"one_byte_file_space_group_auto", "alga", ""},
    {"nan_sigma", "cssncl3", ""},
    {"mtz_huge_amplitude", "rnase", ""},
    {"index_512", "cssncl3", ""},
    // One reflection far beyond the rest is refused by the reader; data that all lie that far out
    // reach the budget of the space-group search.
    {"index_512_space_group_auto", "cssncl3", ""},
    {"indices_512_space_group_auto", "cssncl3", "the index box of the space-group search would take 2054 MB", true},
};

INSTANTIATE_TEST_SUITE_P(Replays, ImpossibleInputTest, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ket
