// The listing lines that a geometry routine writes, read back from a temporary file put in place
// of the output unit for the call.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"

namespace ket::test {

inline std::vector<std::string> CaptureListing(const std::function<void()>& write) {
  const int unit = 73;
  const auto path = std::filesystem::temp_directory_path() / ("ket_geom_" + std::to_string(getpid()) + ".lis");
  UnitOpenSpec how;
  how.status = "replace";
  UnitOpen(unit, path.string(), how);
  const int saved = OutputUnit;
  OutputUnit = unit;
  write();
  OutputUnit = saved;
  UnitClose(unit);
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(path);
  return lines;
}

}  // namespace ket::test
