// Distances and angles between the atoms of the geometry selection, or between it and the second
// atom list of the window's geometry requests, without any distance limit and with standard
// uncertainties from the coordinate uncertainties. Lengths and angles through the metric tensor
// of the current cell.
#pragma once

namespace ket {

constexpr int kPairsWithinSelection = 1;   // every pair of the selection
constexpr int kPairsBetweenLists = 2;      // each selected atom with each atom of the second list
constexpr int kListAnglesOnly = -1;
constexpr int kListDistancesOnly = 0;
constexpr int kListDistancesAndAngles = 1;

// mode: kPairsWithinSelection or kPairsBetweenLists. what: kListDistancesOnly,
// kListDistancesAndAngles or kListAnglesOnly. Partners closer than 0.1 A to the centre are the
// centre itself. The labels of both lists are upper-cased in place. In mode kPairsWithinSelection
// the second list becomes a copy of the selection.
void ListDistancesAnglesBetweenLists(int mode, int what);

}  // namespace ket
