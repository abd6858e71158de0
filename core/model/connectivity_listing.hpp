// The connectivity of a model as plain text: the packed ICONN list, the table of connectivity
// from the neighbour lists, and column tables of bonds, bond angles and torsions. Each section is
// printed only when its list is passed.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/model/angle_lists.hpp"
#include "core/base/arrays.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// labels: the atom labels by atom number (labels[0] is atom 1). unit: standard output when
// absent. column_flags: entry c non-zero prints column c of the column tables (all when absent;
// entries past its end count as zero). A bond table needs at least one bond; the angle and
// torsion tables print their heading row whenever their list is passed.
void PrintConnectivity(std::span<const std::string> labels, const Array<int>* iconn = nullptr,
                       const NeighbourLists* neighbours = nullptr, const AngleList* angles = nullptr,
                       const BondList* bonds = nullptr, const TorsionList* torsions = nullptr,
                       std::optional<int> unit = std::nullopt,
                       std::optional<std::span<const int>> column_flags = std::nullopt);

}  // namespace ket
