#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/app_setup.hpp"
#include "gui/system_services.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class UserConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("ket_home_" + std::to_string(getpid()));
    fs::create_directories(home_);
    saved_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    setenv("HOME", saved_home_.c_str(), 1);
    fs::remove_all(home_);
  }
  fs::path home_;
  std::string saved_home_;
};

TEST_F(UserConfig, CreatedReadBackAndRewrittenLineByLine) {
  AppSetup setup;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(config_dir_setup(setup));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const fs::path file = home_ / ".ketora" / "Ketora-17.10.cfg";
  EXPECT_EQ(setup.config_file, file.string());
  std::vector<std::string> lines = FileLines(file);
  ASSERT_EQ(lines.size(), 441u);
  EXPECT_EQ(lines[0], "Ketora;17.10");
  EXPECT_EQ(lines[1], (home_ / ".ketora").string());
  EXPECT_EQ(lines[11], "    3  1020  713    1    1  0  0  1 0 -99 -99");
  EXPECT_EQ(lines[12], "    0  0  0  0");
  EXPECT_EQ(lines[440], "18");
  EXPECT_EQ(lines[13], "#1");
  EXPECT_EQ(lines[424], "18");

  // A run recorded by the core, then read by a new start.
  lines[6] = "/data/lys";
  lines[7] = "lys.out";
  lines[13] = "/data/lys";
  lines[14] = "#2";
  lines[11] = "9 800 600";
  {
    std::ofstream out(file);
    for (const std::string& line : lines) out << line << "\n";
  }
  AppSetup again;
  ASSERT_TRUE(config_dir_setup(again));
  EXPECT_EQ(again.project_files[0], "/data/lys.ket");
  EXPECT_EQ(again.project_files[1], "/data/lys.bin");
  EXPECT_EQ(again.project_files[2], "lys.out");
  EXPECT_EQ(again.recent_count, 1);
  EXPECT_EQ(again.recent_names[0], "/data/lys");
  EXPECT_EQ(again.draw_style, 3);  // 9 is no style
  EXPECT_EQ(again.window_width, 800);
  EXPECT_EQ(again.window_height, 600);
  EXPECT_EQ(again.window_x, 0);

  again.window_width = 1111;
  ASSERT_TRUE(config_save_line12(again));
  std::vector<std::string> saved = FileLines(file);
  EXPECT_EQ(saved.size(), 441u);
  EXPECT_EQ(saved[11], "3 1111 600 0 0 0 0 0 0  0 0");
  EXPECT_EQ(again.recent_count, 1);
  saved[11] = lines[11];
  EXPECT_EQ(saved, lines);  // nothing else changed
  EXPECT_FALSE(fs::exists(file.string() + ".new"));

  // With "--nocfg" the file is left alone.
  again.no_configuration = true;
  ASSERT_TRUE(config_save_line(again, 2, "other browser"));
  EXPECT_EQ(FileLines(file)[2], lines[2]);
}

TEST_F(UserConfig, AMissingSectionIsRepairedAndTheRecentListReset) {
  AppSetup setup;
  ASSERT_TRUE(config_dir_setup(setup));
  std::vector<std::string> lines = FileLines(setup.config_file);
  lines[2] = "";
  lines[6] = "/data/lys";
  lines[13] = "/data/lys";
  {
    std::ofstream out(setup.config_file);
    for (const std::string& line : lines) out << line << "\n";
  }
  AppSetup again;
  ASSERT_TRUE(config_dir_setup(again));
  std::vector<std::string> repaired = FileLines(setup.config_file);
  EXPECT_EQ(repaired[2], "xdg-open");
  EXPECT_EQ(repaired[13], "#1");
  EXPECT_EQ(again.recent_count, 0);
  repaired[2] = "";
  repaired[13] = "/data/lys";
  EXPECT_EQ(repaired, lines);  // the other lines stay
}

TEST_F(UserConfig, AnotherVersionIsReplacedAndAnUnusableDirectoryStopsTheStart) {
  fs::create_directories(home_ / ".ketora");
  std::ofstream(home_ / ".ketora" / "Ketora-17.10.cfg") << "Ketora;17.9\n";
  AppSetup setup;
  ASSERT_TRUE(config_dir_setup(setup));
  EXPECT_EQ(FileLines(setup.config_file)[0], "Ketora;17.10");

  // HOME naming a plain file: no configuration directory can be made there.
  std::ofstream(home_ / "plain") << "x\n";
  setenv("HOME", (home_ / "plain").c_str(), 1);
  AppSetup broken;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(config_dir_setup(broken));
  const std::string message = testing::internal::GetCapturedStdout();
  EXPECT_NE(message.find("KETCFGDIR"), std::string::npos);
  EXPECT_NE(message.find("\nProgram will be terminated.\n"), std::string::npos);
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

TEST_F(UserConfig, ANewFileCarriesTheBuiltInClassColours) {
  AppSetup setup;
  ASSERT_TRUE(config_dir_setup(setup));
  const std::vector<std::string> lines = FileLines(setup.config_file);
  ASSERT_EQ(lines.size(), 441u);
  EXPECT_EQ(lines[18], "0 0 0");              // basic colour 1
  EXPECT_EQ(lines[20], "192 192 192");
  EXPECT_EQ(lines[34 + 12], "0.000000 0.000000 0.000000 1.000000");  // the background
  // Classes from entry 16: hydrogen, carbon, oxygen, alanine, chain A, helix, the last class.
  const struct {
    int entry;
    const char* text;
  } cases[] = {{16, "0.850980 0.850980 1.000000 1.000000"},  {16 + 5, "0.564706 0.564706 0.564706 1.000000"},
               {16 + 7, "1.000000 0.050980 0.050980 1.000000"}, {16 + 300, "1.000000 0.000000 0.000000 1.000000"},
               {16 + 321, "0.752941 0.815686 1.000000 1.000000"}, {16 + 350, "0.000000 0.750000 0.000000 1.000000"},
               {16 + 352, "1.000000 0.000000 0.000000 1.000000"}, {16 + 357, "0.000000 0.800000 0.800000 1.000000"},
               {16 + 111, "0.000000 0.000000 0.000000 0.000000"},  // a slot only the installation file fills
               {389, "1.000000 1.000000 0.000000 1.000000"}};
  for (const auto& c : cases) EXPECT_EQ(lines[static_cast<std::size_t>(34 + c.entry)], c.text) << c.entry;
  int black = 0;
  for (int entry = 16; entry < 374; ++entry)
    if (lines[static_cast<std::size_t>(34 + entry)].rfind("0.000000 0.000000 0.000000", 0) == 0) ++black;
  EXPECT_EQ(black, 189);  // only the 189 empty element slots
  EXPECT_EQ(default_color_copy(setup, 12), (Colour{0, 0, 0, 1}));
  EXPECT_EQ(default_color_copy(setup, 374), (Colour{0, 0, 0, 1}));
  EXPECT_EQ(default_color_copy(setup, 389), (Colour{1, 1, 0, 1}));
}

TEST_F(UserConfig, ColoursAreReadBackAndSavedWithTheFonts) {
  AppSetup setup;
  ASSERT_TRUE(config_dir_setup(setup));
  std::vector<std::string> lines = FileLines(setup.config_file);
  lines[34 + 20] = "1 0 0";
  lines[8] = "";  // proportional font lost: taken back from the backup
  {
    std::ofstream out(setup.config_file);
    for (const std::string& line : lines) out << line << "\n";
  }
  std::ofstream(home_ / ".ketora" / "Ketfonts.bu") << "Mono 10\nSans 11\nSans 9\n";
  AppSetup again;
  ASSERT_TRUE(config_dir_setup(again));
  EXPECT_EQ(config_get_color(again, 20), (Colour{1, 0, 0, 0}));
  EXPECT_EQ(again.fonts, (std::array<std::string, 3>{"Sans 11", "Mono 10", "Sans 9"}));
  EXPECT_EQ(FileLines(again.config_file)[8], "Sans 11");

  config_set_color(again, 20, {0.5f, 0.25f, 0, 1});
  config_set_text(again, 'N', "Courier 12");
  ASSERT_TRUE(config_save_colors(again));
  const std::vector<std::string> saved = FileLines(again.config_file);
  EXPECT_EQ(saved.size(), 425u);
  EXPECT_EQ(saved[34 + 20], "0.500000 0.250000 0.000000 1.000000");
  EXPECT_EQ(saved[9], "Courier 12");
  EXPECT_EQ(FileLines(home_ / ".ketora" / "Ketfonts.bu"),
            (std::vector<std::string>{"Courier 12", "Sans 11", "Sans 9"}));
}

TEST_F(UserConfig, UserExamplesAreCopiedOnceAndKeptWhenChanged) {
  const fs::path installed = home_ / "install" / "examples" / "ket";
  fs::create_directories(installed / "cuoac");
  fs::create_directories(installed / ".svn");
  std::ofstream(installed / "cuoac" / "cuoac.ket") << "%structure cuoac\n";
  std::ofstream(installed / "top.ket") << "%end\n";
  std::ofstream(installed / ".svn" / "entries") << "x\n";
  AppSetup setup;
  setup.examples_dir = installed.string();
  const fs::path mine = home_ / "share" / "ketora" / "examples" / "ket";
  fs::create_directories(mine);
  std::ofstream(mine / "top.ket") << "my own\n";
  setup_user_examples(setup);
  EXPECT_EQ(FileLines(mine / "cuoac" / "cuoac.ket"), (std::vector<std::string>{"%structure cuoac"}));
  EXPECT_EQ(FileLines(mine / "top.ket"), (std::vector<std::string>{"my own"}));
  EXPECT_FALSE(fs::exists(mine / ".svn"));
  EXPECT_EQ(user_examples_dir(setup), mine.string());
}

// The copy is the user's: writable by the user, by others only as the umask allows, also when the
// installation is read-only.
TEST_F(UserConfig, UserExamplesFollowTheUmask) {
  const fs::path installed = home_ / "install" / "examples" / "ket";
  fs::create_directories(installed);
  std::ofstream(installed / "top.ket") << "%end\n";
  fs::permissions(installed / "top.ket", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  AppSetup setup;
  setup.examples_dir = installed.string();
  const mode_t saved = umask(022);
  setup_user_examples(setup);
  umask(saved);
  const fs::path mine = home_ / "share" / "ketora" / "examples" / "ket";
  EXPECT_EQ(fs::status(mine).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(fs::status(mine / "top.ket").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

TEST_F(UserConfig, TheViewerKeepsItsOwnFileBesideKetoras) {
  AppSetup viewer = ViewerSetup;
  ASSERT_TRUE(viewer_setup_start(viewer, "/opt/ket/bin/tev"));
  EXPECT_EQ(viewer.config_file, (home_ / ".ketora" / "Vodo-17.10.cfg").string());
  const std::vector<std::string> lines = FileLines(viewer.config_file);
  ASSERT_EQ(lines.size(), 441u);
  EXPECT_EQ(lines[0], "Vodo;17.10");
  EXPECT_EQ(lines[11], "    3  1020  713    1    4  0  0  1 0 -99 -99");  // the viewer's kind
  EXPECT_EQ(viewer.background_mode, 4);
}

TEST_F(UserConfig, BuildDateAndSharedDirectory) {
  const fs::path file = home_ / "program";
  std::ofstream(file) << "x\n";
  const std::string date = file_date_text(file.string());
  ASSERT_EQ(date.size(), 11u);
  EXPECT_EQ(date[4], ' ');
  EXPECT_NE(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(date.substr(5, 3)), std::string::npos);
  EXPECT_EQ(share_dir_of("/opt/ket/bin", "ketora"), "/opt/ket/share/ketora");
  fs::create_directories(home_ / "share" / "ketora" / "examples" / "ket");
  fs::create_directories(home_ / "bin");
  EXPECT_EQ(resolve_install_path((home_ / "bin").string(), "ketora", "examples/ket"),
            (home_ / "share" / "ketora" / "examples" / "ket").string());
  EXPECT_EQ(resolve_install_path((home_ / "bin").string(), "ketora", "ketdir"), (home_ / "bin" / "ketdir").string());
}

}  // namespace
}  // namespace ket
