// Every seed of the fuzz targets (fuzz/corpus/TARGET/) and every input a fuzzing run kept as a
// crasher (fuzz/crashers/TARGET/) goes once more through the target's own entry point, in this
// build and without the fuzzer: it must return, within the time and memory limits, without a
// crash (and, under the address sanitizer, without a leak). Each input runs in a child process, so
// that one crash fails one case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.hpp"
#include "tests/core/robustness/limited_run.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

// Inputs that still crash, hang or leak (here or under the sanitizers), as KIND/TARGET/FILE. Each
// names a fault that is being mended; the case runs again once its name leaves the list.
const std::set<std::string> kKnownFailing = {};

struct ReplayInput {
  std::string kind;    // corpus or crashers
  std::string target;  // directives, reflections, mtz or structures
  fs::path file;
  std::string Name() const { return kind + "/" + target + "/" + file.filename().string(); }
};
// The case's name, also in ctest's name of the test.
void PrintTo(const ReplayInput& c, std::ostream* out) { *out << c.Name(); }

std::vector<ReplayInput> ReplayInputs() {
  std::vector<ReplayInput> inputs;
  for (const char* target : {"directives", "reflections", "mtz", "structures"})
    for (const char* kind : {"corpus", "crashers"}) {
      const fs::path folder = fs::path(KET_SOURCE_DIR) / "fuzz" / kind / target;
      if (!fs::is_directory(folder)) continue;
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) inputs.push_back({kind, target, file});
    }
  return inputs;
}

using FuzzReplay = test::ScratchCase<ReplayInput>;

TEST_P(FuzzReplay, ReturnsWithoutACrash) {
  const ReplayInput& input = GetParam();
  const std::string bytes = test::Slurp(input.file);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const test::ChildEnd end = test::RunInChild(
      [&] {
        fuzz::PrepareFuzzRun((dir_ / "scratch").string());
        if (input.target == "directives") fuzz::RunDirectiveInput(data, bytes.size());
        if (input.target == "reflections") fuzz::RunReflectionInput(data, bytes.size());
        if (input.target == "mtz") fuzz::RunMtzInput(data, bytes.size());
        if (input.target == "structures") fuzz::RunStructureInput(data, bytes.size());
        return test::LeakCheck();
      },
      dir_ / "terminal");
  EXPECT_TRUE(end.exited && end.exit_status == 0) << end.Describe() << "\n" << end.output;
  EXPECT_FALSE(test::HasSanitizerReport(end.output)) << end.output;
}

KET_INSTANTIATE_CASES(Inputs, FuzzReplay, ReplayInputs(), kKnownFailing);

}  // namespace
}  // namespace ket
