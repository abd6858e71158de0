// Built-in colours of the drawable classes shared by the structure drawing and the viewer:
// elements, amino acids, chains, nucleotides and secondary-structure kinds. Their class numbers
// index the class part of the set-up object's colour table.
#pragma once

#include <array>

namespace ket {

using Colour = std::array<float, 4>;  // red, green, blue, alpha in 0 to 1

constexpr int kElementSlots = 300;
constexpr int kBuiltInElements = 111;
constexpr int kDrawableClasses = 358;

// Colour of element slot index (slot i holds atomic number i + 1); all zero outside 0 to 299 and
// for the slots that only the installation file fills.
Colour element_color(int index);
// Residue classes 1 to 21 (amino acids, 21 selenomethionine) and 22 to 26 (nucleotides); all zero
// for any other class.
Colour amino_acid_color(int residue_class);
Colour nucleotide_color(int residue_class);
// Chains 0 to 25 (A to Z).
Colour chain_color(int chain);
// 0 helix, 1 strand, 2 turn, 3 coil, 4 other.
Colour secondary_structure_color(int kind);
// The colour of drawable class 0 to 357: 0-299 element slots, 300-320 amino acids, 321-346
// chains, 347-351 nucleotides, 352-356 secondary-structure kinds, 357 a colour of its own; all
// zero for any other number.
Colour default_class_color(int drawable_class);

}  // namespace ket
