// Chemical formulas and cell contents: C6H12O6, CuSO4(H2O)5, [Fe(CN)6]4, Fe3+2 O2-3 turned into
// counts per element-table record, and counts turned back into formula text.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/element_list.hpp"

namespace ket {

// Parses text. status 0, or the position (from 1) of the first error. On success list (when
// given) holds one record per element with a positive count, in table order, and formula (when
// given, cut to formula_width characters) the formula in table order, e.g. "H 12 C 6 O 6".
// On an error the list is released and formula is left as it was. text and *formula may be
// the same string.
void ParseChemicalFormula(std::string_view text, int& status, ElementList* list = nullptr,
                          std::string* formula = nullptr, int formula_width = 256);
// Adds the counts of text to counts (indexed by table index 1..ElementCount).
void ParseFormulaGroup(std::string_view text, Array<float>& counts, int& status);

// Formula text of parallel symbols and counts within width characters. layout 1 writes
// "C 6 H 12", any other layout "C6 H12". ordered: C, H, then by falling electronegativity when
// both C and H occur, else by falling atomic number. Elements that do not fit are left out;
// the result is false when that happened.
bool FormatFormula(std::span<const std::string> symbols, std::span<const float> counts, std::string& text,
                   int width, int layout = 1, bool ordered = true, bool omit_ones = false);
bool ElementListFormula(const ElementList& list, std::string& text, int width, int layout = 1, bool ordered = true,
                        bool omit_ones = false);
// Formula with each element once, counted by its number of symbols; unknown symbols ignored.
bool FormulaTextFromSymbols(std::span<const std::string> symbols, std::string& text, int width, int layout = 1,
                            bool ordered = true);
// True when every symbol's atomic number occurs in z_list (and there are no more symbols).
bool SymbolsWithinZList(std::span<const int> z_list, std::span<const std::string> symbols);

// Prints "Unit cell contents and scattering factor constants" for the list on unit.
void ListCellContent(const ElementList& list, int unit, int neutron);

}  // namespace ket
