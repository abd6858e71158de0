// libFuzzer target: each input is a structure file, its format chosen by its first line.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entries.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ket::fuzz::RunStructureInput(data, size);
  return 0;
}
