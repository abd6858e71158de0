// libFuzzer target: each input is a reflection file, read by the program's own readers.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entries.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ket::fuzz::RunReflectionInput(data, size);
  return 0;
}
