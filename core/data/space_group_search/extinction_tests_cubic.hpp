// Extinction test of the cubic system: 18 candidate groups per Laue class.
#pragma once

namespace ket {

void TestExtinctionsCubic(int LaueOrdinal);

}  // namespace ket
