// The per-user configuration file: one value per line, read at start-up and repaired where parts
// are missing; single lines rewritten when a setting changes.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/base/services/platform_services.hpp"
#include "core/base/text/text.hpp"
#include "gui/app_setup.hpp"
#include "gui/system_services.hpp"

namespace ket {

namespace {

namespace fs = std::filesystem;

constexpr int kCreatedLines = 441;
constexpr int kSettingLines = 18;
constexpr int kEndMarkerLine = 425;

constexpr int kBasicColourLine = 19;  // lines 19 to 34
constexpr int kColourTableLine = 35;  // lines 35 to 424

bool ReadFileLines(const fs::path& path, std::vector<std::string>& lines) {
  if (!ReadTextLines(path.string(), lines)) return false;
  for (std::string& line : lines) line.resize(std::min<std::size_t>(line.size(), 279));
  return true;
}

bool WriteFileLines(const fs::path& path, const std::vector<std::string>& lines) {
  if (ReplaceTextFile(path.string(), lines)) return true;
  show_setup_error("Error in open file: " + path.string(), -1);
  return false;
}

bool Present(const std::vector<std::string>& lines, int line) {
  return static_cast<int>(lines.size()) >= line && !lines[static_cast<std::size_t>(line - 1)].empty();
}

// Blank-separated numbers into values; missing trailing ones stay 0.
template <typename T>
void ReadNumbers(const std::string& text, T* values, std::size_t count) {
  std::size_t k = 0;
  for (std::size_t p = 0; p < text.size() && k < count;) {
    while (p < text.size() && text[p] == ' ') ++p;
    std::size_t end = text.find(' ', p);
    if (end == std::string::npos) end = text.size();
    if (end > p) std::from_chars(text.data() + p, text.data() + end, values[k++]);
    p = end;
  }
}

std::vector<int> Integers(const std::string& text, std::size_t count) {
  std::vector<int> values(count, 0);
  ReadNumbers(text, values.data(), count);
  return values;
}

Colour Reals(const std::string& text) {
  Colour values{};
  ReadNumbers(text, values.data(), values.size());
  return values;
}

std::string Line12(const AppSetup& s) {
  auto d = [](int v) { return std::to_string(v); };
  return d(s.draw_style) + " " + d(s.window_width) + " " + d(s.window_height) + " " + d(s.viewer_option_a) +
         " " + d(s.background_mode) + " " + d(s.labels_on) + " " + d(s.window_maximised) + " " +
         d(s.update_check) + " " + d(s.viewer_option_b) + "  " + d(s.window_x) + " " + d(s.window_y);
}

void ParseLine12(AppSetup& s, const std::string& text) {
  std::vector<int> v = Integers(text, 11);
  s.draw_style = v[0] >= 1 && v[0] <= 7 ? v[0] : 3;
  s.window_width = v[1];
  s.window_height = v[2] >= 1 ? v[2] : 1;
  s.viewer_option_a = v[3];
  s.background_mode = v[4];
  s.labels_on = v[5];
  s.window_maximised = v[6];
  s.update_check = v[7];
  s.viewer_option_b = v[8];
  s.window_x = v[9];
  s.window_y = v[10];
}

std::string ColourLine(const Colour& rgba) {
  std::string line;
  for (float value : rgba) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (!line.empty()) line += ' ';
    line.append(buffer, result.ptr);
  }
  return line;
}

std::string BasicColourLine(const std::array<int, 3>& rgb) {
  return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
}

// Lines 19 to 424 into the colour tables. A line the file does not have takes the built-in value
// and asks for the colour section to be rewritten; a line that is there is read as it stands.
bool ReadColours(AppSetup& setup, const std::vector<std::string>& lines) {
  bool missing = false;
  const BasicColours basic = built_in_basic_colours();
  for (int i = 0; i < kBasicColourCount; ++i) {
    const std::size_t line = static_cast<std::size_t>(kBasicColourLine - 1 + i);
    if (line < lines.size()) {
      std::vector<int> v = Integers(lines[line], 3);
      setup.colour_rgb[static_cast<std::size_t>(i)] = {v[0], v[1], v[2]};
    } else {
      setup.colour_rgb[static_cast<std::size_t>(i)] = basic[static_cast<std::size_t>(i)];
      missing = true;
    }
  }
  for (int n = 0; n < kColourTableEntries; ++n) {
    const std::size_t line = static_cast<std::size_t>(kColourTableLine - 1 + n);
    if (line < lines.size()) {
      setup.colours[static_cast<std::size_t>(n)] = Reals(lines[line]);
    } else {
      setup.colours[static_cast<std::size_t>(n)] = setup.default_colours[static_cast<std::size_t>(n)];
      missing = true;
    }
  }
  return missing;
}

// Lines 19 to 425 written from the colour tables.
void PutColours(const AppSetup& setup, std::vector<std::string>& lines) {
  if (lines.size() < static_cast<std::size_t>(kEndMarkerLine)) lines.resize(kEndMarkerLine, "");
  for (int i = 0; i < kBasicColourCount; ++i)
    lines[static_cast<std::size_t>(kBasicColourLine - 1 + i)] = BasicColourLine(setup.colour_rgb[static_cast<std::size_t>(i)]);
  for (int n = 0; n < kColourTableEntries; ++n)
    lines[static_cast<std::size_t>(kColourTableLine - 1 + n)] = ColourLine(setup.colours[static_cast<std::size_t>(n)]);
  lines[kEndMarkerLine - 1] = "18";
}

fs::path FontsBackupPath(const AppSetup& setup) {
  return fs::path(setup.config_dir) / (setup.short_name + "fonts.bu");
}

bool ReadableWritable(const fs::path& directory) {
  std::error_code error;
  return fs::is_directory(directory, error) && access(directory.c_str(), R_OK | W_OK) == 0;
}

}  // namespace

void show_setup_error(const std::string& text, int code) {
  std::string wrapped;
  std::size_t column = 0;
  for (char c : text) {
    if (c == '\n') {
      column = 0;
    } else if (column == 40) {
      wrapped += '\n';
      column = 0;
    }
    wrapped += c;
    if (c != '\n') ++column;
  }
  if (code == -9) wrapped += "\nProgram will be terminated.";
  wrapped += "\n";
  std::fwrite(wrapped.data(), 1, wrapped.size(), stdout);
  std::fflush(stdout);
}

bool config_dir_setup(AppSetup& setup) {
  const fs::path directory = fs::path(home_dir()) / ".ketora";
  setup.config_dir = directory.string();
  std::error_code error;
  if (!ReadableWritable(directory)) fs::create_directories(directory, error);
  if (!ReadableWritable(directory)) {
    show_setup_error(
        "Error in open configuration directory: " + setup.config_dir +
            ". \nYou must set the environment variable\n            KETCFGDIR\n to a directory with "
            "write permission!\n(see \"Installing the program\" in Help)",
        -9);
    return false;
  }
  setup.config_file = (directory / (setup.product_name + "-" + setup.version + ".cfg")).string();
  setup.group_file = (directory / (setup.short_name + ".gru")).string();
  return config_read_file(setup);
}

bool config_read_file(AppSetup& setup) {
  std::vector<std::string> lines;
  setup.project_files = {};
  if (!ReadFileLines(setup.config_file, lines)) return config_create_file(setup);
  unsigned mask = 0;
  const std::size_t semicolon = Present(lines, 1) ? lines[0].find(';') : std::string::npos;
  std::string version = semicolon == std::string::npos ? "" : lines[0].substr(semicolon + 1);
  version.erase(version.find_last_not_of(' ') + 1);
  if (version != setup.version) mask |= 1u;
  if (!Present(lines, 2))
    mask |= 1u << 1;
  else if (lines[1] != setup.config_dir)
    mask |= 1u;
  std::string* texts[] = {&setup.browser, &setup.povray_program, &setup.group_file, &setup.working_dir};
  for (int line = 3; line <= 6; ++line) {
    if (Present(lines, line))
      *texts[line - 3] = lines[static_cast<std::size_t>(line - 1)];
    else
      mask |= 1u << (line - 1);
  }
  if (Present(lines, 7)) {
    setup.project_files[0] = lines[6] + ".ket";
    setup.project_files[1] = lines[6] + ".bin";
  }
  if (Present(lines, 8)) setup.project_files[2] = lines[7];
  for (int i = 0; i < 3; ++i) {
    if (Present(lines, 9 + i))
      setup.fonts[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(8 + i)];
    else
      mask |= 1u << (6 + i);
  }
  if (Present(lines, 12))
    ParseLine12(setup, lines[11]);
  else
    mask |= 1u << 9;
  if (Present(lines, 13)) {
    std::vector<int> v = Integers(lines[12], 4);
    for (std::size_t i = 0; i < 4; ++i) setup.viewer_settings[i] = v[i];
  }
  setup.recent_count = 0;
  for (int line = 14; line <= 18; ++line) {
    if (!Present(lines, line) || lines[static_cast<std::size_t>(line - 1)][0] == '#') continue;
    const std::string& name = lines[static_cast<std::size_t>(line - 1)];
    setup.recent_names[static_cast<std::size_t>(setup.recent_count)] = name;
    if (name.size() >= 2) ++setup.recent_count;
  }
  if (ReadColours(setup, lines)) mask |= 1u << 11;
  if (!Present(lines, kEndMarkerLine) || lines[kEndMarkerLine - 1] != "18") mask |= 1u;
  if (mask & 1u) return config_create_file(setup);
  if (mask != 0) return config_write_sections(setup, lines, mask);
  return true;
}

bool config_write_sections(AppSetup& setup, std::vector<std::string>& lines, unsigned mask) {
  if (lines.size() < static_cast<std::size_t>(kCreatedLines)) lines.resize(kCreatedLines, " ");
  auto bit = [mask](int k) { return (mask & (1u << k)) != 0; };
  if (bit(0)) lines[0] = setup.product_name + ";" + setup.version;
  if (bit(1)) lines[1] = setup.config_dir;
  if (bit(2)) lines[2] = setup.browser = "xdg-open";
  if (bit(3)) lines[3] = setup.povray_program = "/usr/bin/povray";
  if (bit(4))
    lines[4] = setup.group_file = (fs::path(setup.config_dir) / (setup.short_name + ".gru")).string();
  if (bit(5)) lines[5] = setup.working_dir = user_examples_dir(setup);
  for (int i = 0; i < 3; ++i) {
    if (!bit(6 + i)) continue;
    fonts_backup_read(setup);
    for (std::size_t f = 0; f < 3; ++f) lines[8 + f] = setup.fonts[f];
    fonts_backup_write(setup);
  }
  if (bit(9)) {
    lines[11] = "    3  1020  713    1    " + std::to_string(setup.kind % 10) + "  0  0  1 0 -99 -99";
    ParseLine12(setup, lines[11]);
  }
  if (bit(10)) {
    lines[12] = "    0  0  0  0";
    setup.viewer_settings = {};
  }
  for (int slot = 1; slot <= 5; ++slot)
    lines[static_cast<std::size_t>(12 + slot)] = "#" + std::to_string(slot);
  setup.recent_count = 0;
  if (bit(11)) {
    config_default_colors(setup);
    PutColours(setup, lines);
  }
  if (bit(0)) lines[kCreatedLines - 1] = "18";
  return WriteFileLines(setup.config_file, lines);
}

bool config_create_file(AppSetup& setup) {
  std::vector<std::string> lines(kCreatedLines, "");
  if (!config_write_sections(setup, lines, (1u << 12) - 1)) {
    show_setup_error("Error in open config file: " + setup.config_file, -9);
    return false;
  }
  return true;
}

std::string user_examples_dir(const AppSetup& setup) {
  return home_dir() + "/share/ketora/examples/" + setup.lower_name;
}

bool config_save_line(const AppSetup& setup, int index, const std::string& text) {
  if (setup.no_configuration) return true;
  std::vector<std::string> lines;
  if (!ReadFileLines(setup.config_file, lines)) return true;
  if (static_cast<int>(lines.size()) <= index) lines.resize(static_cast<std::size_t>(index + 1), " ");
  lines[static_cast<std::size_t>(index)] = text;
  return WriteFileLines(setup.config_file, lines);
}

bool config_save_fonts(const AppSetup& setup) {
  if (TrimmedText(setup.product_name).empty()) return true;
  for (int i = 0; i < 3; ++i)
    if (!config_save_line(setup, 8 + i, setup.fonts[static_cast<std::size_t>(i)])) return false;
  fonts_backup_write(setup);
  return true;
}

void config_set_text(AppSetup& setup, char letter, const std::string& text) {
  std::size_t slot = 0;
  if (letter == 'P')
    slot = 0;
  else if (letter == 'N')
    slot = 1;
  else if (letter == 'U')
    slot = 2;
  else
    return;
  setup.fonts[slot] = text;
  config_save_fonts(setup);
}

bool config_save_colors(const AppSetup& setup) {
  std::vector<std::string> lines;
  if (!ReadFileLines(setup.config_file, lines)) return false;
  lines.resize(kSettingLines, "");
  PutColours(setup, lines);
  return WriteFileLines(setup.config_file, lines);
}

void fonts_backup_read(AppSetup& setup) {
  setup.fonts = {"*", "*", "*"};
  std::vector<std::string> lines;
  if (!ReadTextLines(FontsBackupPath(setup).string(), lines, 3)) return;
  // The backup lists the text font first, then the proportional and the interface font.
  constexpr std::size_t kSlot[3] = {1, 0, 2};
  for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
    if (!lines[i].empty()) setup.fonts[kSlot[i]] = lines[i];
}

void fonts_backup_write(const AppSetup& setup) {
  if (setup.no_configuration) return;
  auto font = [](const std::string& text) { return TrimmedText(text).empty() ? std::string("*") : text; };
  ReplaceTextFile(FontsBackupPath(setup).string(), {font(setup.fonts[1]), font(setup.fonts[0]), font(setup.fonts[2])});
}

bool config_save_line12(const AppSetup& setup) {
  if (setup.window_height < 1) std::exit(-1);
  return config_save_line(setup, 11, Line12(setup));
}

}  // namespace ket
