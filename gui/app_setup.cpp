#include "gui/app_setup.hpp"

#include <filesystem>
#include <system_error>

#include "gui/system_services.hpp"

namespace ket {

AppSetup KetoraSetup;

std::string resolve_installation(const std::string& program_directory) {
  namespace fs = std::filesystem;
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
  setup.data_dir = (std::filesystem::path(setup.install_dir) / "files").string();
  set_environment("SYMINFO=" + (std::filesystem::path(setup.data_dir) / "syminfo.lib").string());
  const bool usable = config_dir_setup(setup);
  set_core_directories(usable ? setup.config_dir : "", setup.data_dir + "/");
  return usable;
}

}  // namespace ket
