// Carries the edits of the working model (relabelling, moving, adding and deleting atoms,
// changing species, making atoms isotropic, storing bonds and drawing styles) into the current
// stored model, slot CurrentModel of the stored models, so that the stored copy stays the same as
// what the user sees. Per-copy fields are edited in copy 1.
#pragma once

#include <array>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// n is an atom of the current stored model (for operation 1 an atom of the working list; 100
// and 200 ignore it). Operations: 0 edit atom n (label, position, weights, B, species); 1 append
// an atom (the slot grows when it is full); 2 delete atom n (every later atom moves down with all
// of its fields); 3 make atom n isotropic; 6 set its position; 7 set its six anisotropic values;
// 100 store the working bond list as the model's bonds; 200 store the drawing style of every
// atom. Other operations, and an atom number outside the model, change nothing.
void EditModelAtom(int n, int operation, std::string_view label, int species, const std::array<float, 6>& values);

// Copies stored model p into slot q: atoms, species table, trial number, R value, view rotation
// and the per-model values.
void CopyStoredModel(int p, int q);
// Copies atom f of copy c of model p into atom h of copy c of model q, every field.
void CopyStoredModelAtom(int p, int q, int c, int f, int h);
// Removes the atoms of model p whose mask entry is 1.
void DeleteMarkedModelAtoms(int p, const Array<int>& mask);

}  // namespace ket
