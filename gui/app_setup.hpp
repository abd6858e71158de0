// The program's set-up object: the argument copies, the installation and per-user paths and the
// configuration values read from the per-user configuration file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/class_colours.hpp"

namespace ket {

// Colour table: 0-15 the viewer's scene colours (12 the drawing background), 16-373 the drawable
// classes 0-357, 374-389 the sixteen basic colours.
constexpr int kColourTableEntries = 390;
constexpr int kClassColourOffset = 16;
constexpr int kBasicColourOffset = 374;
constexpr int kBasicColourCount = 16;
using ColourTable = std::array<Colour, kColourTableEntries>;
using BasicColours = std::array<std::array<int, 3>, kBasicColourCount>;  // red, green, blue 0-255

// The built-in colour table and basic colours.
ColourTable built_in_colour_table();
BasicColours built_in_basic_colours();

struct AppSetup {
  int recent_count = 0;
  int kind = 1;  // 1 Ketora, 4 the viewer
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
  std::string dir_key = "ketdir";
  std::string about_text =
      "A program for automatic solution and refinement \nof crystal structures.";
  std::string about_image = "ketoraabout.png";
  int user_command = 0;  // the user's last command for the core; never reset
  int gui_ready = 0;     // 1 once the window toolkit is up
  int icon_width = 16;
  int icon_height = 16;
  std::string share_dir;
  std::string build_date;  // "2026 Dec 17": when the program file was last changed
  std::string install_dir;  // the directory holding files/
  std::string data_dir;     // install_dir + "/files"
  std::string working_dir;  // configuration line 6
  std::string config_dir;
  std::string config_file;
  std::string browser;
  std::string povray_program;
  std::string group_file;
  std::array<std::string, 3> fonts{};  // proportional, text, interface (lines 9 to 11)
  std::string examples_dir;  // the installation's examples for this program
  BasicColours colour_rgb = built_in_basic_colours();      // configuration lines 19 to 34
  ColourTable colours = built_in_colour_table();           // lines 35 to 424
  ColourTable default_colours = built_in_colour_table();
};

// Ketora's set-up object, and the viewer's, which keeps its own configuration file beside it.
extern AppSetup KetoraSetup;
extern AppSetup ViewerSetup;

// The installation directory of a program in directory program_directory: that directory when it
// holds "files", else its parent when that does (a bin/ directory), else the directory itself.
std::string resolve_installation(const std::string& program_directory);

// Copies the arguments, finds the installation, puts SYMINFO=<installation>/files/syminfo.lib
// into the environment and sets up the per-user configuration. False when the configuration
// directory or file cannot be used (the message has been printed).
bool app_setup_start(AppSetup& setup, int argc, const char* const* argv);
// The viewer's start-up when its window first opens: the installation that Ketora's start found
// (or the one of program), the colour tables and the viewer's configuration file.
bool viewer_setup_start(AppSetup& setup, const std::string& program);

// Colours, basic colours and background back to the built-in ones.
void config_default_colors(AppSetup& setup);
// Entry n of the current or of the built-in table.
Colour config_get_color(const AppSetup& setup, int n);
void config_set_color(AppSetup& setup, int n, const Colour& colour);
Colour default_color_copy(const AppSetup& setup, int n);

// The user's copy of the examples under HOME/share/ketora/examples/<lower name>: the directories
// are made, and every installed example that is not there yet is copied in (names beginning with
// "." are left out, files the user already has are never replaced).
void setup_user_examples(AppSetup& setup);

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
// Lines 9 to 11 (proportional, text and interface font) and the fonts backup.
bool config_save_fonts(const AppSetup& setup);
// "N" the text font, "P" the proportional font, "U" the interface font, then saved; any other
// letter does nothing.
void config_set_text(AppSetup& setup, char letter, const std::string& text);
// Rewrites lines 19 to 425 from the colour tables; lines after 425 are dropped. Written with
// "--nocfg" too.
bool config_save_colors(const AppSetup& setup);
// The fonts backup (short name + "fonts.bu" in the configuration directory): text,
// proportional and interface font, "*" for a blank one.
void fonts_backup_read(AppSetup& setup);
void fonts_backup_write(const AppSetup& setup);
// The error of the set-up: wrapped at 40 columns, followed for code -9 by the termination line,
// on standard output.
void show_setup_error(const std::string& text, int code);

}  // namespace ket
