// Labels of new hydrogens: "H", the number of the parent's label and, when that name is taken or
// the group has several hydrogens, a letter A, B, C ... Two tables over the label numbers -1 to
// 10000 (-1 for a parent label without digits) remember whether a plain "H" + N exists and which
// letter after "H" + N was used last, so that new names continue the series the model's
// existing hydrogens started.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

constexpr int kHydrogenLabelNumberLow = -1;
constexpr int kHydrogenLabelNumberHigh = 10000;
// Character code before "A": no letter used yet.
constexpr int kNoHydrogenLabelLetter = 64;

// Indexed by label number, kHydrogenLabelNumberLow..kHydrogenLabelNumberHigh.
using HydrogenLabelTable = Array<int, 1>;
// 1 where a hydrogen label "H" + N without letter exists.
extern HydrogenLabelTable HydrogenLabelUsed;
// Character code of the last letter used after "H" + N.
extern HydrogenLabelTable HydrogenLabelLetter;
// Both tables released.
void ResetHydrogenLabels();

// A number above 10000 cut to its leading digits: divided by 10^k, k = Nint(log10(N / 10000)),
// and by 10 once more while still above 10000 (six digits keep their first four).
int ReducedHydrogenLabelNumber(int number);
// Both tables over -1..10000, the used table 0 and the letter table 64 everywhere, then filled
// from the labels of the model's hydrogens: H12A raises the letter of 12 to "A", H12 marks 12 as
// used. A label without digits reads as number 0.
void InitHydrogenLabelTables(const AtomArray& atoms, HydrogenLabelTable& used, HydrogenLabelTable& letters);
// Sets the label of hydrogen from the parent's number (reduced; number comes back reduced). With
// letterMode false the first hydrogen of a number gets the plain name; later ones, and every one
// with letterMode true, get the next letter (the 27th is "[").
void LabelNewHydrogen(ATOM_TYPE& hydrogen, int& number, HydrogenLabelTable& used, HydrogenLabelTable& letters,
                      bool letterMode);

}  // namespace ket
