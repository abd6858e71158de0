// The window's geometry requests on picked atoms: least-squares planes and lines, barycentres,
// groups of atoms and single atoms defined from the atoms picked on the screen, and the
// distances, angles, normal planes and torsions between them. The listings of all requests
// accumulate in "tmp.tmp" in the working directory, which the window shows.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/base/text/text.hpp"

namespace ket {

// Atoms the window can pick (GuiControl.picked).
constexpr int kPickedAtomCapacity = 1000;

// Request kinds of RunPlanesAndBarycentres.
constexpr int kRequestPlane = 1;
constexpr int kRequestLine = 2;
constexpr int kRequestBarycentre = 3;
constexpr int kRequestGroup = 4;
constexpr int kRequestSingleAtom = 5;
constexpr int kRequestDistance = 11;
constexpr int kRequestAngle = 12;
constexpr int kRequestNormalPlane = 13;
constexpr int kRequestTorsions = 14;
// Item types of an operand descriptor.
constexpr int kItemPlane = 1;
constexpr int kItemLine = 2;
constexpr int kItemBarycentre = 3;
constexpr int kItemGroup = 4;
constexpr int kItemSingleAtom = 5;

constexpr std::string_view kRequestListingFile = "tmp.tmp";

// The second atom list, of the form of the geometry selection: its entries live in the item list
// of Atomi (PlaneItemSource: atom number, PlaneItemLabel, PlaneItemSite: the five values of the
// atom's coordinate row, PlaneItemEsd).
struct SECOND_SELECTION_TYPE {
  int Count = 0;
};
extern SECOND_SELECTION_TYPE SecondAtomSelection;

// Groups in the order of definition, packed: group number, atom count n, the n atom numbers.
struct PICKED_GROUPS_TYPE {
  int Count = 0;
  std::vector<int> Packed;
};
extern PICKED_GROUPS_TYPE PickedGroups;
// Atom numbers of the single atoms, in the order of definition.
extern std::vector<int> PickedSingleAtoms;

// The output listing sent to a unit for the life of the object, and given back however the
// request that made it ends.
class ScopedListingUnit {
 public:
  explicit ScopedListingUnit(int unit);
  ~ScopedListingUnit();
  ScopedListingUnit(const ScopedListingUnit&) = delete;
  ScopedListingUnit& operator=(const ScopedListingUnit&) = delete;

 private:
  int saved_;
};

// The picked atoms of the window, up to the first 0.
std::vector<int> PickedAtomList();

// The geometry selection (the second list) filled from the given working atoms: atom number,
// label, the five coordinate values and the three e.s.d.s of each.
void CopySelectionToFirstList(std::span<const int> atoms);
void CopySelectionToSecondList(std::span<const int> atoms);
// The second list made a copy of the geometry selection.
void CopySelectionToSecondList();

// The first item of a line or plane table whose name equals name (trailing blanks ignored) goes
// into the table's next selection slot (at most two); no match changes nothing.
template <typename Table>
void SelectItemByName(Table& table, std::string_view name) {
  for (int i = 1; i <= table.Count; ++i) {
    if (TrimmedText(table.Name(i)) != TrimmedText(name)) continue;
    if (table.SelectedCount < 2) table.Selected(++table.SelectedCount) = i;
    return;
  }
}

// The first line of the line table whose name equals name (trailing blanks ignored) goes into the
// next line slot (at most two); no match changes nothing.
void FindLineByName(std::string_view name);

// One request of the window. values: kinds 1 to 5, values[0] the number of the new item, results
// back in values and their e.s.d.s in second; kinds 11 to 14, two operand descriptors of eight
// reals (type, number, barycentre x, y, z). status 0, or -1 when the request is refused (a
// line from fewer than two atoms, a distance or angle without atoms, torsions without a group,
// an operand number that names no group or single atom). The listing goes to the end of
// "tmp.tmp"; the output unit is given back on every path.
void RunPlanesAndBarycentres(int kind, std::span<float> values, std::span<float> second, int& status);

// Groups, single atoms and the second list emptied: the geometry job does this at its start.
void ClearPickedItems();
void ResetPlaneRequests();

}  // namespace ket
