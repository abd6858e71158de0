// Bringing the core back to the state a fresh process starts in. Every run-wide block, record
// and setting has one reset beside its definitions, and one table lists them all: the table is in
// core/run/run_state_resets.cpp, the one layer that sees every block, so that nothing depends on
// which objects the linker keeps or the order in which they are initialised. Every core test
// starts from ResetRunState, so no test sees what an earlier one left behind.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ket {

// The value that a variable's definition gives it, kept so that a reset can put it back without
// a second copy of the start value in the code. A file lists its variables in a table of
// StartValue at namespace scope, after their definitions: the variables of one file are
// initialised in the order they are defined, so the table keeps the defined values and nothing
// that a run wrote later. (A table inside a function would be built at its first call, too late.)
class StartValue {
 public:
  template <class T>
  StartValue(T& variable)  // NOLINT: a table lists the variables themselves
      : restore_(RestoreOf(variable)) {}
  void Restore() const { restore_(); }

 private:
  template <class T>
  static std::function<void()> RestoreOf(T& variable) {
    if constexpr (std::is_array_v<T>) {
      return [&variable, start = std::to_array(variable)] { std::ranges::copy(start, std::begin(variable)); };
    } else {
      // Swapping with a fresh copy hands the old contents to the temporary, so that a list's
      // storage is given back rather than kept behind an empty list.
      return [&variable, start = variable] {
        T fresh = start;
        std::swap(variable, fresh);
      };
    }
  }
  std::function<void()> restore_;
};

// Puts every variable of the table back to the value of its definition.
void RestoreStartValues(std::span<const StartValue> values);

// One entry of the reset table: what it brings back, and the routine that does it.
struct RunStateReset {
  std::string_view name;
  void (*reset)();
};

// Every reset of the core, in the order of the layers.
std::span<const RunStateReset> RunStateResets();

// Calls every reset of the table: afterwards the core holds what a fresh process holds.
void ResetRunState();

}  // namespace ket
