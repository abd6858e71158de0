#include "core/run/installation_check.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/crystal/syminfo_lookup.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/start_records.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFiles[] = {"Ket.xen",    "Ket.spg",        "Ket.cif",     "Ket.ps",
                                      "Ket.rot",    "Ket.egr",        "syminfo.lib", "hist.lib",
                                      "hetero.txt", "Ket.mac",        "Ket.f12",     "Kethelp.hlp",
                                      "Ket.cnv",    "mutate-res.scm", "add-res.scm", "loop.scm"};

// A complete installation in a temporary directory: data files in files/, the help page beside.
class InstallationCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ket_install_" + std::to_string(getpid()));
    fs::create_directories(root_ / "files");
    for (const char* name : kDataFiles) std::ofstream(root_ / "files" / name) << "x\n";
    std::ofstream(root_ / "files" / "Ket.xen") << "01.12 release line\n9\n";
    std::ofstream(root_ / "files" / "Ketora.htm") << "help\n";
    std::ofstream(root_ / "Ket.gru") << "group\n";
    InstallDirectory = (root_ / "files").string() + "/";
    GroupFileName = (root_ / "Ket.gru").string();
    GraphicsEnabled = 0;
    WorkPaths.config_dir = root_.string();
  }
  void TearDown() override { fs::remove_all(root_); }
  // Runs the check; returns what it wrote on the terminal.
  std::string Check(int& status) {
    testing::internal::CaptureStdout();
    CheckInstallation(status);
    return testing::internal::GetCapturedStdout();
  }
  fs::path Data(const char* name) const { return root_ / "files" / name; }

  fs::path root_;
  // The status file that outside programs watch.
  std::string StatusFile() const {
    std::ifstream in(root_ / "vellano1.lock");
    std::string line;
    std::getline(in, line);
    return line;
  }

  test::ListingCapture listing_;
};

TEST_F(InstallationCheck, CompleteInstallationPassesAndNamesItsFiles) {
  int status = 5;
  EXPECT_EQ(Check(status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(listing_.Text(), "");
  EXPECT_EQ(SpgFilePath, Data("Ket.spg").string());
  EXPECT_EQ(InstallationConfigPath, Data("Ket.xen").string());
  EXPECT_EQ(HelpPagePath, Data("Ketora.htm").string());
  EXPECT_EQ(syminfoPath, Data("syminfo.lib").string());
  EXPECT_FALSE(fs::exists(root_ / "vellano1.lock"));
}

TEST_F(InstallationCheck, MissingFilesWithoutGraphicsAreWarningsAndTheReleaseIsStillTested) {
  fs::remove(Data("hist.lib"));
  fs::remove(Data("Ket.cnv"));
  int status = 0;
  const std::string terminal = Check(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(terminal, "\n\n ***** ERROR *****\n Missing files:\n " + Data("hist.lib").string() + "\n " +
                          Data("Ket.cnv").string() + "\n");
  EXPECT_EQ(listing_.Text(), "\n\n *** WARNING ***  File " + Data("hist.lib").string() +
                                 " does not exist.\n\n\n" + " *** WARNING ***  File " +
                                 Data("Ket.cnv").string() + " does not exist.\n");
  EXPECT_EQ(StatusFile(), "   -1    0");

  // A wrong release is an error even when other files are missing.
  std::ofstream(Data("Ket.xen")) << "01.11\n";
  Check(status);
  EXPECT_EQ(status, -2);
  EXPECT_NE(listing_.Text().find("\n\n ERROR: In Ket.xen file the release should be 01.12 !!\n\n"),
            std::string::npos);
}

TEST_F(InstallationCheck, WithGraphicsAMissingFileIsAnErrorBox) {
  test::RecordingWindow window;
  GraphicsEnabled = 1;
  fs::remove(Data("Ket.f12"));
  int status = 0;
  Check(status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(test::Recorded.dialogs, 1);
  EXPECT_EQ(test::Recorded.dialog_title, "ERROR");
  EXPECT_EQ(test::Recorded.dialog_message, " File " + Data("Ket.f12").string() + " does not exist.");
}

TEST_F(InstallationCheck, EmptyConfigurationFileFailsTheReleaseTest) {
  std::ofstream(Data("Ket.xen")).flush();
  int status = 0;
  Check(status);
  EXPECT_EQ(status, -2);
  EXPECT_NE(listing_.Text().find(" ERROR: In Ket.xen file the release should be 01.12 !!"),
            std::string::npos);
}

TEST_F(InstallationCheck, KetdirComponentPointsToTheFilesDirectory) {
  InstallDirectory = (root_ / "ketdir").string() + "/";
  std::ofstream(root_ / "Ketora.htm").flush();
  int status = 0;
  Check(status);
  EXPECT_EQ(InstallationConfigPath, Data("Ket.xen").string());
  EXPECT_EQ(HelpPagePath, (root_ / "ketdir" / "Ketora.htm").string());
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

TEST_F(InstallationCheck, AMissingHelpPageIsAnErrorEvenWithoutGraphics) {
  fs::remove(Data("Ketora.htm"));
  int status = 0;
  const std::string terminal = Check(status);
  EXPECT_EQ(status, -2);
  EXPECT_NE(terminal.find(" Missing files:\n " + Data("Ketora.htm").string() + "\n"), std::string::npos);
  EXPECT_NE(MessageText.find(" File " + Data("Ketora.htm").string() + " does not exist."), std::string::npos);
  EXPECT_EQ(StatusFile(), "   -1    0");
}

}  // namespace
}  // namespace ket
