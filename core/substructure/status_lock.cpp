#include "core/substructure/status_lock.hpp"

#include <filesystem>
#include <system_error>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/services/start_records.hpp"
#include "core/base/text/text.hpp"

namespace ket {

int FragmentTrialCount = 0;

namespace {
constexpr int kStatusUnit = 41;
}  // namespace

std::string RunStatusFileName() {
  return TrimmedText(WorkPaths.config_dir) + PathSeparatorChar + "vellano1.lock";
}

std::string StopFileName() {
  const std::string bin = TrimmedText(WorkFileNames(1));
  const std::size_t at = bin.find(".bin");
  return at == std::string::npos ? std::string("stop") : bin.substr(0, at + 1) + "stop";
}

void UpdateRunStatusLock(int& status, int& value, int& stop) {
  const std::string lock = RunStatusFileName();
  const std::string stop_file = StopFileName();
  UnitOpenSpec how;
  how.status = "replace";
  how.action = "write";
  if (UnitOpen(kStatusUnit, lock, how) == iostat::kOk &&
      UnitWriteLine(kStatusUnit, EditI(status, 5) + EditI(value, 5)) == iostat::kOk) {
    UnitClose(kStatusUnit);
  } else {
    UnitClose(kStatusUnit);
    // Outside programs watch this file: say that it is stale rather than stay silent.
    UnitWriteLine(OutputUnit, " *** error ***  cannot write the status file " + lock);
  }
  std::error_code error;
  stop = 0;
  if (std::filesystem::exists(stop_file, error)) {
    stop = 1;
    std::filesystem::remove(stop_file, error);
  }
}

namespace {
const StartValue kStartValues[] = {FragmentTrialCount};
}  // namespace

void ResetStatusLock() { RestoreStartValues(kStartValues); }

}  // namespace ket
