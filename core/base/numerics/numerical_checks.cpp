#include "core/base/numerics/numerical_checks.hpp"

#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

namespace {

// The explanatory line in free format, then the fatal stop.
[[noreturn]] void StopWith(std::string_view fixed_text, std::string_view tag, const char* stop_text) {
  std::string line = " ";
  line += fixed_text;
  line += tag;
  UnitWriteLine(kStandardOutput, line);
  FatalStop(stop_text);
}

constexpr std::string_view kAssertionFailed = "nrerror: an assertion failed with this tag:";
constexpr std::string_view kAssertEqFailed = "nrerror: an assert_eq failed with this tag:";

}  // namespace

void assert1(bool condition, std::string_view tag) {
  if (!condition) StopWith(kAssertionFailed, tag, "program terminated by assert1");
}

int assert_eq2(int first, int second, std::string_view tag) {
  if (first != second) StopWith(kAssertEqFailed, tag, "program terminated by assert_eq2");
  return first;
}

int assert_eq3(int first, int second, int third, std::string_view tag) {
  if (first != second || second != third) StopWith(kAssertEqFailed, tag, "program terminated by assert_eq3");
  return first;
}

int assert_eqn(std::span<const int> sizes, std::string_view tag) {
  if (sizes.empty()) return 0;
  for (int size : sizes.subspan(1)) {
    if (size != sizes[0]) StopWith(kAssertEqFailed, tag, "program terminated by assert_eqn");
  }
  return sizes[0];
}

void nrerror(std::string_view message) { StopWith("nrerror: ", message, "program terminated by nrerror"); }

}  // namespace ket
