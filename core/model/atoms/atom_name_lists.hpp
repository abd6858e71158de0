// Atoms named in a directive's text by their labels, optionally followed by one number (a shift,
// an angle). Names are matched ignoring letter case and trailing blanks. Undefined names are all
// collected into one message, "Undefined atom(s) " and the names joined by ", "; a name given
// twice replaces the message by "Duplicate atom: " and the name and ends the reading there. Atoms
// named before an error stay recorded. The caller adds the directive's name to the message.
#pragma once

#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

// Longest word taken from the text; longer words are cut.
constexpr int kAtomNameWordLength = 20;

// Both read at most one word per atom (one more when a number is asked for) and ignore the rest.

// flags(i) = -1 for every named atom i; the other flags keep their values (flags holds one entry
// per atom). When number is given it takes number_default, and then the value of the last word
// when that word reads as a real number (the word is then no name).
void CheckAtomNames(std::string_view text, const AtomArray& atoms, Array<int>& flags, float* number,
                    float number_default, ERROR_TYPE& error);
// list(1..count) = the named atoms in the order named; the list grows when it is too short.
void CollectAtomNames(std::string_view text, const AtomArray& atoms, Array<int>& list, int& count, float* number,
                      float number_default, ERROR_TYPE& error);

}  // namespace ket
