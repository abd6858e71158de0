// The process entry of Ketora: locale and environment, the set-up object, the command line into
// the records shared with the core, then the core's main program.
#pragma once

#include <string_view>

namespace ket {

// UBUNTU_MENUPROXY=0 and the locale. Number conversions never depend on the locale, so
// LC_NUMERIC changes nothing in our results.
void prepare_environment();
struct AppSetup;

// "--sub" and "--nocfg" wherever they stand set their flags; every other argument goes in order
// into CommandLineArgs (the program path first, at most ten).
void scan_arguments(AppSetup& setup, int argc, const char* const* argv);
// Returns the process exit status: 0 when the run ended OK, 1 when it ended in error, 255 when
// the start-up failed or the run was stopped.
int program_start(int argc, const char* const* argv);
// Hands the group-file path to the core.
int call_core_start(std::string_view path);

}  // namespace ket
