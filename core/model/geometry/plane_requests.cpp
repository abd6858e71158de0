#include "core/model/geometry/plane_requests.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/atom_list_distances.hpp"
#include "core/model/geometry/distances_angles.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/line_plane_relations.hpp"
#include "core/model/geometry/plane_line_definitions.hpp"
#include "core/model/geometry/torsion_angles.hpp"

namespace ket {

SECOND_SELECTION_TYPE SecondAtomSelection;
PICKED_GROUPS_TYPE PickedGroups;
std::vector<int> PickedSingleAtoms;

namespace {

constexpr int kOperandLength = 8;
// Values and e.s.d.s the dialog's two arrays hold.
constexpr std::size_t kRequestValues = 2 * kOperandLength;
constexpr std::size_t kRequestEsds = 6;
const std::string kBlankDescription(kGeometryDescriptionLength, ' ');

// Appends one atom (working atom number, 0 for a pseudo-atom) to the selection or the second list;
// false when that list is full.
bool AddListAtom(bool second, int atom, const std::string& label, std::span<const float, 5> row,
                 std::span<const float, 3> esd) {
  Array<float, 2>& site = second ? PlaneItemSite : GeometryAtomSite;
  Array<float, 2>& esds = second ? PlaneItemEsd : GeometryAtomEsd;
  Array<std::string>& labels = second ? PlaneItemLabel : GeometryAtomLabel;
  Array<int>& source = second ? PlaneItemSource : GeometryAtomSource;
  int& count = second ? SecondAtomSelection.Count : geometry::AtomSelection.Count;
  if (!source.allocated() || count >= source.size()) return false;
  const int k = ++count;
  source(k) = atom;
  labels(k) = label;
  for (int i = 1; i <= 5; ++i) site(i, k) = row[static_cast<std::size_t>(i - 1)];
  for (int i = 1; i <= 3; ++i) esds(i, k) = esd[static_cast<std::size_t>(i - 1)];
  return true;
}

void CopyWorkingAtoms(bool second, std::span<const int> atoms) {
  if (second) {
    SecondAtomSelection.Count = 0;
  } else {
    geometry::AtomSelection.Count = 0;
  }
  for (int atom : atoms) {
    const std::array<float, 5> row = {AtomSite(1, atom), AtomSite(2, atom), AtomSite(3, atom), AtomSite(4, atom),
                                      AtomSite(5, atom)};
    const std::array<float, 3> esd = {AtomSiteEsd(1, atom), AtomSiteEsd(2, atom), AtomSiteEsd(3, atom)};
    if (!AddListAtom(second, atom, AtomLabelText(atom), row, esd)) return;
  }
}

// The window's picked list replaced by atoms.
void SetPickedAtoms(std::span<const int> atoms) {
  auto& picked = GuiControl.picked;
  picked.fill(0);
  const std::size_t n = std::min(atoms.size(), picked.size() - 1);
  for (std::size_t i = 0; i < n; ++i) picked[i + 1] = atoms[i];
  picked[0] = static_cast<int>(n);
}

std::string ItemName(char letter, float number) {
  std::string prefix(1, letter);
  std::string name;
  AppendNumberToName(prefix, number, name, 1, kGeometryNameLength);
  return TrimmedText(name);
}

void Refuse(std::string_view text, int& status) {
  MessageText = std::string(text);
  SetProgressText(text);
  WriteListingLine(text);
  status = -1;
}

// The labels of atoms, ten to a line, the first 8 characters of each.
void ListLabels(const std::vector<int>& atoms) {
  std::string line;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    std::string label = AtomLabelText(atoms[i]).substr(0, 8);
    label.resize(8, ' ');
    line += " " + label;
    if ((i + 1) % 10 == 0 || i + 1 == atoms.size()) {
      WriteListingLine(TrimmedText(line));
      line.clear();
    }
  }
}

// Offset in PickedGroups.Packed of the group at position g of the list, or -1.
int GroupOffset(int g) {
  if (g < 1 || g > PickedGroups.Count) return -1;
  std::size_t at = 0;
  for (int i = 1; i < g; ++i) at += 2 + static_cast<std::size_t>(PickedGroups.Packed[at + 1]);
  return static_cast<int>(at);
}

std::vector<int> GroupAtoms(int offset) {
  const auto at = static_cast<std::size_t>(offset);
  const auto n = static_cast<std::size_t>(PickedGroups.Packed[at + 1]);
  return {PickedGroups.Packed.begin() + static_cast<long>(at + 2), PickedGroups.Packed.begin() + static_cast<long>(at + 2 + n)};
}

// Reads one operand descriptor (values from base + 1). An operand of a type not in accepted is
// passed over. False when it names a group or single atom that is not defined.
bool ReadOperand(std::span<float> values, int base, std::initializer_list<int> accepted) {
  const int type = Nint(values[static_cast<std::size_t>(base)]);
  const float number = values[static_cast<std::size_t>(base + 1)];
  if (std::find(accepted.begin(), accepted.end(), type) == accepted.end()) return true;
  const bool second = geometry::AtomSelection.Count > 0;
  switch (type) {
    case kItemPlane:
      SelectItemByName(GeometryPlaneTable, ItemName('P', number));
      return true;
    case kItemLine:
      FindLineByName(ItemName('L', number));
      return true;
    case kItemBarycentre: {
      const std::size_t b = static_cast<std::size_t>(base);
      const std::array<float, 5> row = {values[b + 2], values[b + 3], values[b + 4], 0.0f, 0.0f};
      AddListAtom(second, 0, ItemName('B', number), row, std::array<float, 3>{});
      return true;
    }
    case kItemGroup: {
      const int offset = GroupOffset(Nint(number));
      if (offset < 0) return false;
      values[static_cast<std::size_t>(base + 2)] = static_cast<float>(offset + 1);
      const std::vector<int> atoms = GroupAtoms(offset);
      SetPickedAtoms(atoms);
      CopyWorkingAtoms(second, atoms);
      return true;
    }
    case kItemSingleAtom: {
      const int s = Nint(number);
      if (s < 1 || s > static_cast<int>(PickedSingleAtoms.size())) return false;
      const std::array<int, 1> atom = {PickedSingleAtoms[static_cast<std::size_t>(s - 1)]};
      SetPickedAtoms(atom);
      CopyWorkingAtoms(second, atom);
      return true;
    }
    default:
      return true;
  }
}

void ReturnNewestPlane(std::span<float> values, std::span<float> second) {
  const auto& table = GeometryPlaneTable;
  if (table.Count < 1) return;
  for (int i = 1; i <= 4; ++i) {
    values[static_cast<std::size_t>(i - 1)] = table.Coefficients(i, table.Count);
    second[static_cast<std::size_t>(i - 1)] = table.CoefficientEsd(i, table.Count);
  }
}

// Both atom lists and the operands of a distance, angle or normal-plane request.
bool ReadOperands(std::span<float> values, std::initializer_list<int> accepted) {
  geometry::AtomSelection.Count = 0;
  SecondAtomSelection.Count = 0;
  return ReadOperand(values, 0, accepted) && ReadOperand(values, kOperandLength, accepted);
}

constexpr std::string_view kNotAllowed = "Warning: Operation not allowed!";

void RunRequest(int kind, std::span<float> values, std::span<float> second, const std::vector<int>& picked,
                int& status) {
  const auto& planes = GeometryPlaneTable;
  const auto& lines = GeometryLineTable;
  const std::initializer_list<int> all = {kItemPlane, kItemLine, kItemBarycentre, kItemGroup, kItemSingleAtom};
  switch (kind) {
    case kRequestPlane:
      DefineLeastSquaresPlane(ItemName('P', values[0]), kBlankDescription, 0);
      ReturnNewestPlane(values, second);
      return;
    case kRequestLine: {
      if (picked.size() < 2) {
        Refuse("Warning: Increase the number of atoms!", status);
        return;
      }
      DefineLeastSquaresLine(ItemName('L', values[0]), kBlankDescription);
      if (lines.Count < 1) return;
      for (int i = 1; i <= 3; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        values[k] = lines.Point(i, lines.Count);
        values[k + 3] = lines.Direction(i, lines.Count);
        second[k] = lines.PointEsd(i, lines.Count);
        second[k + 3] = lines.DirectionEsd(i, lines.Count);
      }
      return;
    }
    case kRequestBarycentre: {
      std::array<float, 3> mean{};
      std::array<float, 3> esd{};
      MeanPointOfSelection(ItemName('B', values[0]), mean, esd);
      for (std::size_t i = 0; i < 3; ++i) {
        values[i] = mean[i];
        second[i] = esd[i];
      }
      values[3] = 0.0f;
      second[3] = 0.0f;
      return;
    }
    case kRequestGroup: {
      const int g = Nint(values[0]);
      WriteListingLine("");
      WriteListingLine(FormatText("(a,i3,a)", {std::string_view("Group of atoms: G"), g,
                                               std::string_view(" defined by the following atoms:")}));
      ListLabels(picked);
      WriteListingLine("");
      PickedGroups.Packed.push_back(g);
      PickedGroups.Packed.push_back(static_cast<int>(picked.size()));
      PickedGroups.Packed.insert(PickedGroups.Packed.end(), picked.begin(), picked.end());
      ++PickedGroups.Count;
      values[0] = static_cast<float>(picked.size());
      return;
    }
    case kRequestSingleAtom: {
      const int s = Nint(values[0]);
      WriteListingLine("");
      WriteListingLine(
          FormatText("(a,i3,a)", {std::string_view("Single atom: S"), s, std::string_view(" defined by the atom:")}));
      ListLabels(picked);
      if (picked.empty()) return;
      PickedSingleAtoms.push_back(picked.front());
      values[0] = static_cast<float>(picked.front());
      return;
    }
    case kRequestDistance: {
      if (!ReadOperands(values, all) || geometry::AtomSelection.Count == 0) {
        Refuse(kNotAllowed, status);
      } else if (planes.SelectedCount >= 1) {
        ListDistancesFromPlane();
      } else if (lines.SelectedCount >= 1) {
        ListDistancesFromLine();
      } else {
        ListDistancesAnglesBetweenLists(SecondAtomSelection.Count == 0 ? kPairsWithinSelection : kPairsBetweenLists,
                                        kListDistancesOnly);
      }
      return;
    }
    case kRequestAngle: {
      if (!ReadOperands(values, all)) {
        Refuse(kNotAllowed, status);
      } else if (planes.SelectedCount == 2) {
        AngleBetweenPlanes();
      } else if (lines.SelectedCount == 2) {
        AngleBetweenLines();
      } else if (planes.SelectedCount == 1 && lines.SelectedCount == 1) {
        AngleLineToPlane();
      } else if (geometry::AtomSelection.Count == 0 && SecondAtomSelection.Count == 0) {
        Refuse(kNotAllowed, status);
      } else {
        ListDistancesAnglesBetweenLists(SecondAtomSelection.Count == 0 ? kPairsWithinSelection : kPairsBetweenLists,
                                        kListAnglesOnly);
      }
      return;
    }
    case kRequestNormalPlane: {
      if (!ReadOperands(values, {kItemLine, kItemBarycentre, kItemSingleAtom})) {
        Refuse(kNotAllowed, status);
        return;
      }
      if (geometry::AtomSelection.Count > 0 && lines.SelectedCount > 0) {
        PlaneNormalToLine(ItemName('P', values[0]), kBlankDescription);
        ReturnNewestPlane(values, second);
      }
      return;
    }
    case kRequestTorsions: {
      const int offset = Nint(values[0]) == kItemGroup ? GroupOffset(Nint(values[1])) : -1;
      if (offset < 0) {
        Refuse(kNotAllowed, status);
        return;
      }
      CopyWorkingAtoms(false, GroupAtoms(offset));
      ListTorsionAngles();
      return;
    }
    default:
      return;
  }
}

// Closes a unit when the request ends, however it ends.
class UnitCloser {
 public:
  explicit UnitCloser(int unit) : unit_(unit) {}
  ~UnitCloser() { UnitClose(unit_); }
  UnitCloser(const UnitCloser&) = delete;
  UnitCloser& operator=(const UnitCloser&) = delete;

 private:
  int unit_;
};

}  // namespace

ScopedListingUnit::ScopedListingUnit(int unit) : saved_(OutputUnit) { OutputUnit = unit; }
ScopedListingUnit::~ScopedListingUnit() { OutputUnit = saved_; }

std::vector<int> PickedAtomList() {
  std::vector<int> atoms;
  const auto& picked = GuiControl.picked;
  for (std::size_t i = 1; i < picked.size() && picked[i] != 0; ++i) atoms.push_back(picked[i]);
  return atoms;
}

void CopySelectionToFirstList(std::span<const int> atoms) { CopyWorkingAtoms(false, atoms); }
void CopySelectionToSecondList(std::span<const int> atoms) { CopyWorkingAtoms(true, atoms); }

void CopySelectionToSecondList() {
  SecondAtomSelection.Count = 0;
  for (int k = 1; k <= geometry::AtomSelection.Count; ++k) {
    const std::array<float, 5> row = {GeometryAtomSite(1, k), GeometryAtomSite(2, k), GeometryAtomSite(3, k),
                                      GeometryAtomSite(4, k), GeometryAtomSite(5, k)};
    const std::array<float, 3> esd = {GeometryAtomEsd(1, k), GeometryAtomEsd(2, k), GeometryAtomEsd(3, k)};
    if (!AddListAtom(true, GeometryAtomSource(k), GeometryAtomLabel(k), row, esd)) return;
  }
}

void FindLineByName(std::string_view name) { SelectItemByName(GeometryLineTable, name); }

void RunPlanesAndBarycentres(int kind, std::span<float> values, std::span<float> second, int& status) {
  status = 0;
  if (values.size() < kRequestValues || second.size() < kRequestEsds) {
    status = -1;
    return;
  }
  const std::vector<int> picked = PickedAtomList();
  CopySelectionToFirstList(picked);
  SecondAtomSelection.Count = 0;
  GeometryPlaneTable.Selected.fill(0);
  GeometryPlaneTable.SelectedCount = 0;
  GeometryLineTable.Selected.fill(0);
  GeometryLineTable.SelectedCount = 0;
  if (CentreSelection.allocated()) CentreSelection.fill(0);
  if (PartnerSelection.allocated()) PartnerSelection.fill(0);

  // The listing of this request goes to the end of the file, after the earlier ones.
  const int unit = UnitNewNumber();
  int iostat = 0;
  if (OpenUnit(unit, kRequestListingFile, 3, 1, iostat) != 0) {
    MessageText = FormatText("(a,i5,a,a)", {std::string_view(" Open error, code ="), iostat,
                                            std::string_view(" file is "), kRequestListingFile});
    int answer = 0;
    ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
    return;
  }
  const UnitCloser closer(unit);
  const ScopedListingUnit listing(unit);
  if (kind >= kRequestPlane && kind <= kRequestTorsions) RunRequest(kind, values, second, picked, status);
}

void ClearPickedItems() {
  PickedGroups.Count = 0;
  PickedGroups.Packed.clear();
  PickedSingleAtoms.clear();
  SecondAtomSelection.Count = 0;
}

void ResetPlaneRequests() { ClearPickedItems(); }

}  // namespace ket
