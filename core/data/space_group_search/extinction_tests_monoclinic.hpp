// Extinction tests of the monoclinic system, one per unique axis: 14 candidate groups each.
#pragma once

namespace ket {

void TestExtinctionsMonoclinicC();
void TestExtinctionsMonoclinicB();
void TestExtinctionsMonoclinicA();

}  // namespace ket
