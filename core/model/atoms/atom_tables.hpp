// Atom arrays written as tables into the text listing: the fixed-layout peak table (Fourier
// peaks against the old atoms, the start and end models of the annealing) and the atom table of
// selectable columns of the model summary. Both write to a numbered unit, 6 (the listing) by
// default.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/blocks/atom_basic.hpp"

namespace ket {

// A title block (an empty line, then the title centred in 80 columns when there is one), a header
// line, one line per atom and an empty line. Layouts: heights (heightMode; zcode printed as the
// peak height in G10.2), occupancies (occMode without heightMode; an "Occ" column after "Site"),
// plain. "Site" shows sitefac and "Occ" occ. An atom number above 999 prints as "***".
void PrintPeakTable(const AtomArray& atoms, std::optional<bool> heightMode = std::nullopt,
                    std::optional<std::string_view> title = std::nullopt, std::optional<bool> occMode = std::nullopt,
                    std::optional<int> unit = std::nullopt);

}  // namespace ket
