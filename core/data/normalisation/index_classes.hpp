// Index classes of a reflection by the pattern of zero, equal, opposite and doubled indices, and
// the tabulated statistical weight of the class that the Wilson plot may use in place of epsilon.
#pragma once

namespace ket {

// The class (1..27) of (h, k, l) and the value of the reflection-class table for crystal-system
// column c (1-9, 9 triclinic) and row r (Laue-class count 1-5). A column or row outside the table
// (CrystalSystemCode 0 of a triclinic cell before the extinction analysis renumbers it) reads the
// triclinic column or gives the neutral weight 1.0, never memory beyond the table.
float LookupReflectionClassValue(int h, int k, int l, int c, int r, int& index_class);

}  // namespace ket
