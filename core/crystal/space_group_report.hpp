// The space-group report of the listings: crystal family, symbol, the operators as coordinate
// triples, the seminvariant condition, number, lattice centring, allowed origin translations and
// the limits of the asymmetric units of Fourier and Patterson maps. Everything is read from the
// current group as its set-up left it.
#pragma once

#include <string>

namespace ket {

// Writes the report of the current space group to unit.
void PrintSpaceGroupReport(int unit);

// Brings a symbol that arrives from an imported file (16 characters, changed in place) into the
// form the symbol reader expects: lower case, and a cubic "-3" in characters 5-6 written "3".
void NormaliseImportedSymbol(std::string& symbol);

// Warns on the output unit that the origin floats along the polar axes of the current group;
// writes nothing for a group without polar axes.
void WarnFloatingOrigin();

}  // namespace ket
