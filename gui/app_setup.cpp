#include "gui/app_setup.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/base/text/text.hpp"
#include "gui/system_services.hpp"

namespace ket {

namespace {

namespace fs = std::filesystem;

// The viewer's scene colours.
constexpr float kSceneColours[16][3] = {{0, 0, 0},       {1, 1, 1},          {0.8f, 1, 1},   {0.6f, 0.6f, 0.6f},
                                        {1, 0, 0},       {0.83f, 0.83f, 0.83f}, {0.63f, 0, 0.63f}, {0.83f, 0.83f, 0.83f},
                                        {0, 1, 1},       {1, 1, 0},          {0.83f, 0.83f, 0.83f}, {0, 0.8f, 0.8f},
                                        {0, 0, 0},       {0.45f, 0.62f, 0.81f}, {0.04f, 0.015f, 0.24f}, {1, 1, 1}};
// Black, white, light grey, grey, dark blue, green, cyan, red, magenta, yellow, then the bright ones.
constexpr float kBasicTableColours[16][3] = {{0, 0, 0},       {1, 1, 1},       {0.75f, 0.75f, 0.75f}, {0.5f, 0.5f, 0.5f},
                                             {0, 0, 0.62f},   {0, 0.62f, 0},   {0, 0.62f, 0.62f},     {0.62f, 0, 0},
                                             {0.62f, 0, 0.62f}, {0.62f, 0.62f, 0}, {0, 0, 1},           {0, 1, 0},
                                             {0, 1, 1},       {1, 0, 0},       {1, 0, 1},             {1, 1, 0}};

bool InRange(int n) { return n >= 0 && n < kColourTableEntries; }

}  // namespace

AppSetup KetoraSetup;
AppSetup ViewerSetup = [] {
  AppSetup viewer;
  viewer.product_name = "Vodo";
  viewer.short_name = "tev";
  viewer.dir_key = "tevdir";
  viewer.lower_name = "viewer";
  viewer.kind = 4;
  viewer.about_text = " ";
  viewer.about_image = " ";
  return viewer;
}();

namespace {
// The installation that Ketora's start found, for the viewer's start.
std::string StartedInstallation;
}  // namespace

ColourTable built_in_colour_table() {
  ColourTable table{};
  for (int n = 0; n < kColourTableEntries; ++n) {
    Colour& entry = table[static_cast<std::size_t>(n)];
    if (n < kClassColourOffset) {
      const float(&rgb)[3] = kSceneColours[n];
      entry = {rgb[0], rgb[1], rgb[2], 1.0f};
    } else if (n < kBasicColourOffset) {
      entry = default_class_color(n - kClassColourOffset);
    } else {
      const float(&rgb)[3] = kBasicTableColours[n - kBasicColourOffset];
      entry = {rgb[0], rgb[1], rgb[2], 1.0f};
    }
  }
  return table;
}

BasicColours built_in_basic_colours() {
  return {{{0, 0, 0},
           {255, 255, 255},
           {192, 192, 192},
           {127, 127, 127},
           {0, 0, 160},
           {0, 160, 0},
           {0, 160, 160},
           {160, 0, 0},
           {160, 0, 160},
           {160, 160, 0},
           {0, 0, 255},
           {0, 255, 0},
           {0, 255, 255},
           {255, 0, 0},
           {255, 0, 255},
           {255, 255, 0}}};
}

void config_default_colors(AppSetup& setup) {
  setup.colour_rgb = built_in_basic_colours();
  setup.colours = setup.default_colours;
  setup.background_mode = setup.kind;
}

Colour config_get_color(const AppSetup& setup, int n) {
  return InRange(n) ? setup.colours[static_cast<std::size_t>(n)] : Colour{};
}

void config_set_color(AppSetup& setup, int n, const Colour& colour) {
  if (InRange(n)) setup.colours[static_cast<std::size_t>(n)] = colour;
}

Colour default_color_copy(const AppSetup& setup, int n) {
  return InRange(n) ? setup.default_colours[static_cast<std::size_t>(n)] : Colour{};
}

void setup_user_examples(AppSetup& setup) {
  std::error_code error;
  const fs::path target = user_examples_dir(setup);
  fs::create_directories(target, error);
  const fs::path source = setup.examples_dir;
  if (!setup.examples_dir.empty() && fs::is_directory(source, error) &&
      !fs::equivalent(source, target, error)) {
    // Walk by hand so that hidden names are skipped with everything under them.
    std::vector<fs::path> pending{source};
    while (!pending.empty()) {
      const fs::path directory = pending.back();
      pending.pop_back();
      for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        const fs::path copy = target / fs::relative(entry.path(), source, error);
        if (entry.is_directory(error)) {
          fs::create_directories(copy, error);
          pending.push_back(entry.path());
        } else if (!fs::exists(copy, error)) {
          fs::copy_file(entry.path(), copy, error);
        }
      }
    }
  }
  // The examples are the user's to edit and run, copied from an installation that may be
  // read-only; what others may do with them is left to the user's umask.
  fs::permissions(target, fs::perms::owner_all, fs::perm_options::add, error);
  for (const fs::directory_entry& entry : fs::directory_iterator(target, error))
    if (entry.path().extension() == ".ket")
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
}

std::string resolve_installation(const std::string& program_directory) {
  std::error_code error;
  const fs::path here(program_directory);
  if (fs::is_directory(here / "files", error)) return here.string();
  const fs::path parent = here.parent_path();
  if (!parent.empty() && fs::is_directory(parent / "files", error)) return parent.string();
  return here.string();
}

bool app_setup_start(AppSetup& setup, int argc, const char* const* argv) {
  setup.argv.assign(argv, argv + argc);
  setup.install_dir = resolve_installation(program_dir(argc > 0 ? argv[0] : ""));
  StartedInstallation = setup.install_dir;
  setup.data_dir = (fs::path(setup.install_dir) / "files").string();
  setup.share_dir = share_dir_of(setup.install_dir, "ketora");
  setup.examples_dir = resolve_install_path(setup.install_dir, "ketora", "examples/" + setup.lower_name);
  set_environment("SYMINFO=" + (fs::path(setup.data_dir) / "syminfo.lib").string());
  if (argc > 0)
    setup.build_date = file_date_text((fs::path(setup.install_dir) / fs::path(argv[0]).filename()).string());
  setup.default_colours = built_in_colour_table();
  const bool usable = config_dir_setup(setup);
  setup_user_examples(setup);
  set_core_directories(usable ? setup.config_dir : "", setup.data_dir + "/");
  return usable;
}

bool viewer_setup_start(AppSetup& setup, const std::string& program) {
  setup.gui_ready = 0;
  setup.install_dir = !StartedInstallation.empty() ? StartedInstallation : resolve_installation(program_dir(program));
  setup.data_dir = (fs::path(setup.install_dir) / "files").string();
  setup.share_dir = share_dir_of(setup.install_dir, "ketora");
  setup.default_colours = built_in_colour_table();
  if (LastNonBlank(setup.product_name) == 0) {
    config_default_colors(setup);
    return true;
  }
  return config_dir_setup(setup);
}

}  // namespace ket
