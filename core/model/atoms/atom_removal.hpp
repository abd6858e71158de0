// Atoms leaving or joining a model while its bonds follow. Bonds name atoms by position, so a
// removal renumbers them; the old-to-new map (one element per atom before the removal, the new
// position or 0 for a removed atom) lets other per-atom lists follow too. Atoms are removed by a
// mark: the ones to go get spcode = DeletionMark and ExtractAtomSubset takes out every atom that
// carries it, whoever planted it. Kept atoms keep their relative order.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

constexpr int DeletionMark = -999;

// The spcode of every atom, in order: the usual key of ExtractAtomSubset.
std::vector<int> SpeciesCodeColumn(const AtomArray& atoms);

// Removes the atoms whose key (one element per atom) equals value, drops their bonds and
// renumbers the others. The key is read once before the array is rearranged, so it may be a
// column of the same atoms. With nothing to remove the map, when given, reads 1, 2, 3, ... over
// its whole extent; otherwise its first n elements receive the old-to-new map.
void ExtractAtomSubset(AtomArray& atoms, std::span<const int> key, int value, BondList* bonds = nullptr,
                       Array<int>* map = nullptr);
// Removes the listed atoms (positions 1..n), or every unlisted atom when keep is true. The map,
// when given, is reallocated to one element per atom on entry.
void DeleteAtoms(AtomArray& atoms, BondList* bonds, std::span<const int> list, Array<int>* map = nullptr,
                 std::optional<bool> keep = std::nullopt);
// Removes the listed atoms of a displayed model, the base atoms they are images of and every other
// image of those base atoms. The image list (one entry per displayed atom) follows, its src
// renumbered to the new base positions; the map is the displayed atoms' old-to-new map.
void DeleteDisplayedAtoms(AtomArray& base, AtomArray& displayed, BondList& baseBonds, BondList& displayedBonds,
                          ImageList& images, std::span<const int> list, Array<int>& map);
// Appends the second atoms; when both bond lists are given, the second bonds too, their atoms
// raised by the old atom count. newCount receives the atom count after the call.
void AppendAtoms(AtomArray& atoms, const AtomArray& second, int& newCount, BondList* bonds = nullptr,
                 const BondList* secondBonds = nullptr);

}  // namespace ket
