// The built program on each hostile input of tests/data/hostile_inputs/ (minimised from mutations
// of the bundled examples that crashed it, hung it, ate gigabytes or ended "OK" with NaN), run as
// the folder's README says, with a time and a memory limit: it must end cleanly, in error with a
// message or OK with sound numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/core/robustness/limited_run.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

// Runs that still fail (here or under the sanitizers), as FOLDER/DIRECTIVE-FILE. Each names a
// fault that is being mended; the case runs again once its name leaves the list.
const std::set<std::string> kKnownFailing = {};

const fs::path kHostile = fs::path(KET_TEST_DATA) / "hostile_inputs";

struct HostileRun {
  std::string folder;
  std::string directive_file;
  std::string Name() const { return folder + "/" + directive_file; }
};
// The case's name, also in ctest's name of the test.
void PrintTo(const HostileRun& c, std::ostream* out) { *out << c.Name(); }

// One run per "`ketora NAME`" in each folder's README.
std::vector<HostileRun> HostileRuns() {
  std::vector<HostileRun> runs;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(kHostile))
    if (entry.is_directory()) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    const std::string readme = test::Slurp(folder / "README");
    const std::string command = "`ketora ";
    for (std::size_t at = readme.find(command); at != std::string::npos; at = readme.find(command, at + 1)) {
      const std::size_t from = at + command.size();
      runs.push_back({folder.filename().string(), readme.substr(from, readme.find('`', from) - from)});
    }
  }
  return runs;
}

class HostileInput : public test::ScratchCase<HostileRun> {
 protected:
  void SetUp() override {
    ScratchCase::SetUp();
    fs::copy(kHostile / GetParam().folder, dir_, fs::copy_options::recursive);
    // A file whose whole text is "/dev/zero" stands for the special file itself.
    const std::string device = "/dev/zero";
    std::vector<fs::path> stand_ins;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.is_regular_file() && entry.file_size() == device.size() && test::Slurp(entry.path()) == device)
        stand_ins.push_back(entry.path());
    for (const fs::path& file : stand_ins) {
      fs::remove(file);
      fs::create_symlink(device, file);
    }
  }
};

TEST_P(HostileInput, EndsCleanly) {
  const test::ChildEnd end = test::RunProgram(dir_, {GetParam().directive_file});
  test::ExpectCleanEnd(end, dir_);
}

KET_INSTANTIATE_CASES(Folders, HostileInput, HostileRuns(), kKnownFailing);

}  // namespace
}  // namespace ket
