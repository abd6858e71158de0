// Precondition checks of the numerical routines. A failing check writes one line to standard
// output (a blank, the routine's fixed text, then the tag) and ends the run through FatalStop;
// none of them returns after a failure. Tags are printed at their full length.
#pragma once

#include <span>
#include <string_view>

namespace ket {

// Passes when condition is true.
void assert1(bool condition, std::string_view tag);
// Pass when the sizes agree, and return the common size (the first).
int assert_eq2(int first, int second, std::string_view tag);
int assert_eq3(int first, int second, int third, std::string_view tag);
// Every sizes(k) must equal sizes(1); a single size always passes.
int assert_eqn(std::span<const int> sizes, std::string_view tag);
// Always stops the run with message.
[[noreturn]] void nrerror(std::string_view message);

}  // namespace ket
