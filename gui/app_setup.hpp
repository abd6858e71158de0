// The program's set-up object: the argument copies, the installation and per-user paths and the
// configuration values read from the per-user configuration file.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ket {

struct AppSetup {
  int recent_count = 0;
  int kind = 1;  // 1 Ketora
  bool terminal_attached = true;
  bool no_configuration = false;
  std::array<std::string, 5> recent_names{};
  // Configuration line 12, in file order: draw style, window width and height, viewer option a,
  // background, labels, maximised, update check, viewer option b, window x and y.
  int draw_style = 3;
  int window_width = 1020;
  int window_height = 713;
  int viewer_option_a = 1;
  int background_mode = 1;
  int labels_on = 0;
  int window_maximised = 0;
  int update_check = 1;
  int viewer_option_b = 0;
  int window_x = -99;
  int window_y = -99;
  std::array<int, 4> viewer_settings{};
  std::array<std::string, 3> project_files{};
  std::vector<std::string> argv;
  std::string product_name = "Ketora";
  std::string version = "17.10";
  std::string short_name = "Ket";
  std::string lower_name = "ket";
  std::string install_dir;  // the directory holding files/
  std::string data_dir;     // install_dir + "/files"
  std::string working_dir;  // configuration line 6
  std::string config_dir;
  std::string config_file;
  std::string browser;
  std::string povray_program;
  std::string group_file;
  std::array<std::string, 3> fonts{};  // proportional, text, interface (lines 9 to 11)
};

// Ketora's set-up object.
extern AppSetup KetoraSetup;

// The installation directory of a program in directory program_directory: that directory when it
// holds "files", else its parent when that does (a bin/ directory), else the directory itself.
std::string resolve_installation(const std::string& program_directory);

// Copies the arguments, finds the installation, puts SYMINFO=<installation>/files/syminfo.lib
// into the environment and sets up the per-user configuration. False when the configuration
// directory or file cannot be used (the message has been printed).
bool app_setup_start(AppSetup& setup, int argc, const char* const* argv);

// Configuration file (in AppSetup.config_dir, named product-version.cfg).
bool config_dir_setup(AppSetup& setup);
bool config_read_file(AppSetup& setup);
bool config_create_file(AppSetup& setup);
// Rewrites the sections whose bits are set (0 identity, 1 directory, 2 to 5 lines 3 to 6, 6 to 8
// fonts, 9 and 10 lines 12 and 13, 11 colours) with their defaults; the recent structures are
// reset every time.
bool config_write_sections(AppSetup& setup, std::vector<std::string>& lines, unsigned mask);
// The user's copy of the examples, the working directory of a new configuration.
std::string user_examples_dir(const AppSetup& setup);
// Rewrites line index + 1 with text; nothing is written with "--nocfg". The new file is written
// beside the old one and renamed over it.
bool config_save_line(const AppSetup& setup, int index, const std::string& text);
bool config_save_line12(const AppSetup& setup);
// The error of the set-up: wrapped at 40 columns, followed for code -9 by the termination line,
// on standard output.
void show_setup_error(const std::string& text, int code);

}  // namespace ket
