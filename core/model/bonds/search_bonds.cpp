#include "core/model/bonds/search_bonds.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/connectivity_listing.hpp"
#include "core/model/molecules/fragment_symmetry_moves.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {
namespace {

const std::string kRule = " " + std::string(79, '=');

// "distance >= mindist + 0.100" or, for a negative tolerance, "... - 0.100".
std::string ToleranceLine(const char* relation, float tolerance) {
  return std::string("    distance ") + relation + (tolerance >= 0.0f ? " + " : " - ") +
         EditF(std::fabs(tolerance), 0, 3);
}

void WriteSearchHeader(bool angle_check, float min_tolerance, float max_tolerance, float angle_limit, bool regroup) {
  WriteListingLine(kRule);
  WriteListingLine(std::string(30, ' ') + "Creating Connectivity");
  WriteListingLine("  Bond distance range");
  WriteListingLine(ToleranceLine(">= mindist", min_tolerance));
  WriteListingLine(ToleranceLine("<= maxdist", max_tolerance));
  WriteListingLine(angle_check ? "  Angle checking            : angle < " + EditF(angle_limit, 0, 2) + " will be rejected"
                               : std::string("  Angle checking            : disabled"));
  WriteListingLine(regroup ? "  Regroup                   : enabled" : "  Regroup                   : disabled");
}

void WriteSearchResult(const AtomArray& atoms, const BondList& bonds) {
  const int count = BondCount(bonds);
  WriteListingLine("");
  WriteListingLine("  " + EditI(count, 0) + " bonds were found");
  if (count >= 1) {
    const int n = static_cast<int>(atoms.size());
    std::vector<std::string> labels;
    labels.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) labels.push_back(atoms(i).label);
    NeighbourLists neighbours;
    BuildNeighbourLists(n, bonds, neighbours);
    PrintConnectivity(labels, nullptr, &neighbours, nullptr, &bonds, nullptr, OutputUnit);
  }
  WriteListingLine("");
  WriteListingLine(kRule);
}

// A copy of the atoms in Cartesian Angstrom.
AtomArray CartesianCopy(const AtomArray& atoms, const CELL_TYPE& cell, bool cartesian) {
  AtomArray copy = atoms;
  if (!cartesian) TransformAtomCoords(copy, cell.CellGetOrthMatrix());
  return copy;
}

}  // namespace

void SearchBonds(AtomArray& atoms, BondList* bonds, const CELL_TYPE& cell, std::optional<bool> angle_check,
                 std::optional<float> min_tolerance, std::optional<float> max_tolerance,
                 std::optional<float> angle_limit, std::optional<bool> regroup, std::optional<int> print_level,
                 std::optional<bool> cartesian, const Array<int>* atom_list, std::optional<int> list_mode) {
  const bool check = angle_check.value_or(false);
  const float lower = min_tolerance.value_or(0.0f);
  const float upper = max_tolerance.value_or(0.0f);
  const float limit = angle_limit.value_or(kSearchBondsAngleLimit);
  const bool assemble = regroup.value_or(false);
  const int level = print_level.value_or(0);
  if (level >= 1) WriteSearchHeader(check, lower, upper, limit, assemble);

  BondList found;
  FindBondsByDistance(CartesianCopy(atoms, cell, cartesian.value_or(false)), found, check, lower, upper, limit, level,
                      atom_list, atom_list ? std::optional<int>(list_mode.value_or(1)) : std::nullopt);
  if (assemble) AssembleFragmentsBySymmetry(atoms, found, cell, check, lower, upper, limit);

  if (level >= 1) WriteSearchResult(atoms, found);
  if (!bonds) return;
  if (atom_list) {
    AppendBonds(*bonds, found);
  } else {
    CopyBonds(*bonds, found);
  }
}

}  // namespace ket
