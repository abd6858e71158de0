// The number of reflections that the crystal can give up to a resolution limit.
#pragma once

namespace ket {

// Reflections of the index box of the working data (largest |h|, |k|, |l|) in the half ranges of
// the Laue class that are not systematically absent and lie within d_min (Angstrom), each set of
// symmetry equivalents (Friedel mates included) counted once; the counted ones are marked in
// ReflectionKeyTable (the Isr table) by the absolute packed key of their representative, with
// the strides of the index box set run-wide.
int CountUniqueReflections(float& d_min);

}  // namespace ket
