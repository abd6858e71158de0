// Extinction test of the trigonal and hexagonal systems on hexagonal axes: 12 candidate groups
// per Laue class.
#pragma once

namespace ket {

void TestExtinctionsHexagonal(int LaueOrdinal);

}  // namespace ket
