// The start of every fuzz target: the run is prepared once, with its scratch files in a directory
// of the working directory that goes when the process ends normally (scripts/fuzz.sh clears what
// crashed processes leave).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_entries.hpp"

namespace {

std::filesystem::path ScratchDirectory() {
  return std::filesystem::current_path() / ("scratch-" + std::to_string(getpid()));
}

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDirectory(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ket::fuzz::PrepareFuzzRun(ScratchDirectory().string());
  std::atexit(RemoveScratch);
  return 0;
}
