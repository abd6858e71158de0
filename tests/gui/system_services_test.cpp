#include "gui/system_services.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/base/services/platform_services.hpp"
#include "gui/app_setup.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

class SystemServices : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ket_sys_" + std::to_string(getpid()));
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "work");
    saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    saved_cwd_ = fs::current_path();
    InstallPlatformServices(&SystemServicesTable());
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    fs::current_path(saved_cwd_);
    fs::remove_all(root_);
    InstallPlatformServices(nullptr);
  }
  void Executable(const fs::path& path) {
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), 0755);
  }
  fs::path root_, saved_cwd_;
  std::string saved_path_;
};

TEST_F(SystemServices, ProgramsAreFoundOnPathOnly) {
  Executable(root_ / "bin" / "refmac5");
  Executable(root_ / "work" / "buccaneer");
  std::ofstream(root_ / "bin" / "notexec") << "data\n";
  fs::current_path(root_ / "work");
  setenv("PATH", ("/nonexistent::.:" + (root_ / "bin").string()).c_str(), 1);
  EXPECT_TRUE(ProgramInPath("refmac5  "));
  EXPECT_TRUE(ProgramInPath("/somewhere/else/refmac5"));  // the last component is looked for
  EXPECT_FALSE(ProgramInPath("buccaneer"));               // in the working directory only: never run
  EXPECT_FALSE(ProgramInPath("notexec"));
  EXPECT_FALSE(ProgramInPath("   "));
}

TEST_F(SystemServices, InstallationIsFoundFromTheProgramPath) {
  // Build tree: the program beside files/.
  fs::create_directories(root_ / "build" / "files");
  EXPECT_EQ(resolve_installation(program_dir((root_ / "build" / "ketora").string())),
            (root_ / "build").string());
  // Installed: bin/ketora with files/ beside bin/.
  fs::create_directories(root_ / "prefix" / "bin");
  fs::create_directories(root_ / "prefix" / "files");
  EXPECT_EQ(resolve_installation(program_dir((root_ / "prefix" / "bin" / "ketora").string())),
            (root_ / "prefix").string());
  // A name that climbs out of the working directory gives the directory without a trailing "/".
  fs::create_directories(root_ / "work" / "a" / "b");
  fs::current_path(root_ / "work" / "a" / "b");
  EXPECT_EQ(program_dir("../../ketora"), (root_ / "work").string());
  // A bare name is looked for on PATH.
  Executable(root_ / "prefix" / "bin" / "ketora");
  setenv("PATH", (root_ / "prefix" / "bin").string().c_str(), 1);
  EXPECT_EQ(program_dir("ketora"), (root_ / "prefix" / "bin").string());
}

TEST_F(SystemServices, DirectoriesDateAndEnvironment) {
  fs::current_path(root_ / "work");
  std::string text;
  int n = 0, status = 5;
  GetCurrentDirectoryText(text, n, status);
  EXPECT_EQ(text, (root_ / "work").string());
  EXPECT_EQ(n, static_cast<int>(text.size()));
  EXPECT_EQ(status, 0);

  set_core_directories("/cfg", "/inst/files/");
  GetDataDirectoryText(text, n);
  EXPECT_EQ(text, "/inst/files/");
  EXPECT_EQ(n, 12);
  EXPECT_EQ(CheckConfigDirectory(text), 0);
  EXPECT_EQ(text, "/cfg");

  std::string date = "x";
  CurrentDateText(date);
  ASSERT_EQ(date.size(), 26u);
  EXPECT_TRUE(std::regex_match(
      date.substr(0, 24),
      std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}")))
      << date;
  EXPECT_EQ(date.substr(24), std::string("\n\0", 2));

  SetEnvironmentVariable("KET_TEST_VARIABLE=some value   ");
  EXPECT_STREQ(std::getenv("KET_TEST_VARIABLE"), "some value");
  unsetenv("KET_TEST_VARIABLE");
}

}  // namespace
}  // namespace ket
