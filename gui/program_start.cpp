#include "gui/program_start.hpp"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/core_main.hpp"
#include "core/base/services/start_records.hpp"
#include "gui/app_setup.hpp"
#include "gui/system_services.hpp"

namespace ket {

namespace {

constexpr int kStopStatus = 255;

}  // namespace

void prepare_environment() {
  setenv("UBUNTU_MENUPROXY", "0", 1);
  if (std::setlocale(LC_ALL, "English") != nullptr) return;
  std::setlocale(LC_ALL, "");
  const std::lconv* conventions = std::localeconv();
  if (conventions && conventions->decimal_point && std::strchr(conventions->decimal_point, ','))
    std::setlocale(LC_ALL, "C");
  setenv("LC_NUMERIC", "en_US.UTF-8", 1);
}

int call_core_start(std::string_view path) {
  StartCoreWithPath(path);
  return 0;
}

void scan_arguments(AppSetup& setup, int argc, const char* const* argv) {
  setup.terminal_attached = true;
  GuiControl.no_configuration = 0;
  CommandLineArgs = {};
  CommandLineArgs.count = argc;
  std::size_t index = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--sub") {
      --CommandLineArgs.count;
      setup.terminal_attached = false;
    } else if (argument == "--nocfg") {
      --CommandLineArgs.count;
      setup.no_configuration = true;
      GuiControl.no_configuration = 1;
    } else if (index < CommandLineArgs.args.size()) {
      CommandLineArgs.args[index] = std::string(argument);
      ++index;
    } else {
      --CommandLineArgs.count;
    }
  }
}

int program_start(int argc, const char* const* argv) {
  // The run starts from the core's reset state, the state every core test starts from. Here, before
  // anything is set, it is what the process already holds; InitRunState cannot do it, as the
  // start-up writes records (the log unit, the command line, the window settings) before it.
  ResetRunState();
  AppSetup& setup = KetoraSetup;
  InstallPlatformServices(&SystemServicesTable());
  if (!app_setup_start(setup, argc, argv)) return kStopStatus;

  scan_arguments(setup, argc, argv);
  WorkPaths.config_file = setup.config_file;
  WorkPaths.config_dir = setup.config_dir;
  WorkPaths.working_dir = setup.working_dir;
  RecentStructures.count = setup.recent_count;
  for (std::size_t i = 0; i < RecentStructures.names.size(); ++i)
    RecentStructures.names[i] = setup.recent_names[i];
  GuiControl.start_marker = 1;
  GuiControl.labels_on = setup.labels_on;
  GuiControl.draw_style = setup.draw_style;
  GuiControl.colour_extra[0] = 2;
  GuiControl.colour_extra[3] = 5;
  GuiControl.background_mode = setup.background_mode;
  ProgramName = setup.product_name;
  GuiControl.version_banner = "Ketora 17.10";

  try {
    call_core_start(setup.group_file);
    return CoreMainProgram() < 0 ? 1 : 0;
  } catch (const RunStopped&) {
    return kStopStatus;
  }
}

}  // namespace ket
