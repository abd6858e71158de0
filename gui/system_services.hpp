// System services of the window layer that the core calls: directories, date text, environment,
// search of PATH, flushing. None of them needs the window toolkit.
#pragma once

#include <string>
#include <string_view>

#include "core/base/services/platform_services.hpp"

namespace ket {

// The directory holding the program named by argv0: its own directory when the name has one,
// else the first directory of PATH that holds it, else the working directory.
std::string program_dir(std::string_view argv0);
// share/<lower name> under the parent of directory.
std::string share_dir_of(const std::string& directory, const std::string& lower_name);
// name under share/<lower name> of the parent of directory when that exists, else name under
// directory itself.
std::string resolve_install_path(const std::string& directory, const std::string& lower_name,
                                 const std::string& name);
// "2026 Dec 17": the local date on which the file was last changed; blank when it cannot be read.
std::string file_date_text(const std::string& path);
// HOME, or "." when HOME is unset.
std::string home_dir();
// The per-user configuration directory as the set-up found it (empty when unusable).
std::string home_dir_for_core();
// The installation's data directory followed by "/".
std::string data_directory_text();
std::string current_directory_text();
// "Thu Dec 17 19:08:05 2026" and a line feed, in local time.
std::string date_time_text();
void set_environment(std::string_view name_value);
// True when PATH names a directory holding an executable regular file of that name. Only PATH is
// searched, never the working directory; an empty PATH entry counts for nothing.
bool find_in_path_for_core(std::string_view name);
void flush_all_streams();

// Where the set-up found the configuration and data directories.
void set_core_directories(std::string_view config_dir, std::string_view data_dir);

// The table that the program start installs in the core.
const PlatformServices& SystemServicesTable();

}  // namespace ket
