// Extinction test of the tetragonal system: the 31 tetragonal extinction groups (23 primitive,
// 8 body-centred). Unlike the other tests it prints its element probabilities in every run.
#pragma once

namespace ket {

void TestExtinctionsTetragonal(int LaueOrdinal);

}  // namespace ket
