// Atom arrays written as tables into the text listing: the fixed-layout peak table (Fourier
// peaks against the old atoms, the start and end models of the annealing) and the atom table of
// selectable columns of the model summary. Both write to a numbered unit, 6 (the listing) by
// default.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/atoms/atom_images.hpp"

namespace ket {

// A title block (an empty line, then the title centred in 80 columns when there is one), a header
// line, one line per atom and an empty line. Layouts: heights (heightMode; zcode printed as the
// peak height in G10.2), occupancies (occMode without heightMode; an "Occ" column after "Site"),
// plain. "Site" shows sitefac and "Occ" occ. An atom number above 999 prints as "***".
void PrintPeakTable(const AtomArray& atoms, std::optional<bool> heightMode = std::nullopt,
                    std::optional<std::string_view> title = std::nullopt, std::optional<bool> occMode = std::nullopt,
                    std::optional<int> unit = std::nullopt);

// Number of columns of the atom table.
constexpr int kAtomTableColumns = 10;

// The title block, a header line and one line of 10-character columns per atom: number, label,
// element symbol ("Q" for a peak), zcode (2 decimals), x, y, z (5 decimals), B, or U = B / (8 pi^2)
// when bFlag (default 1) is not 1 (3 decimals), sitefac x occ (3 decimals), and the text of the
// operator that made the atom (images(i).op of spaceGroup, "x, y, z" without both). columns holds
// ten flags, non-zero = printed; empty prints all. Each atom's operator text also goes to the
// error stream as "SYM=<text>".
void PrintAtomTable(const AtomArray& atoms, std::span<const int> columns = {},
                    std::optional<std::string_view> title = std::nullopt, std::optional<int> unit = std::nullopt,
                    std::optional<int> bFlag = std::nullopt, const ImageList* images = nullptr,
                    const SPACEG_TYPE* spaceGroup = nullptr);

}  // namespace ket
