#include "core/substructure/status_lock.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/run/run_state_init.hpp"
#include "core/base/services/start_records.hpp"

namespace ket {
namespace {

TEST(StatusLock, OneRecordAndAStopRequestReportedOnce) {
  const auto dir = std::filesystem::temp_directory_path() / ("ket_lock_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const WORK_PATHS_TYPE saved = WorkPaths;
  WorkPaths.config_dir = dir.string();
  WorkFileNames(1) = (dir / "abc.bin").string();
  std::ofstream(dir / "abc.stop") << "x";

  int status = 1, value = 7, stop = 5;
  UpdateRunStatusLock(status, value, stop);
  EXPECT_EQ(stop, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "abc.stop"));
  status = -1;
  value = 123456;  // too wide for its field
  UpdateRunStatusLock(status, value, stop);
  EXPECT_EQ(stop, 0);
  std::ifstream in(dir / "vellano1.lock");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text, "   -1*****\n");
  WorkFileNames(1) = "nothing";
  EXPECT_EQ(StopFileName(), "stop");

  WorkPaths = saved;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ket
