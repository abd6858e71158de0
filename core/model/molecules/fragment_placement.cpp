#include "core/base/io/io_units.hpp"
#include "core/model/molecules/fragment_placement.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/model/atoms/atom_coordinates.hpp"

namespace ket {

namespace {
constexpr std::size_t kListWidth = 100;

int MemberCount(const FRAGMENT_TYPE& fragment) { return static_cast<int>(fragment.members.size()); }

}  // namespace

void CopyAtomsIntoFragments(FragmentVector& fragments, const AtomArray& atoms) {
  for (FRAGMENT_TYPE& f : fragments) {
    const int copies = std::min(AtomCount(f.atoms), MemberCount(f));
    for (int k = 1; k <= copies; ++k) f.atoms(k) = atoms(f.members(k));
    AtomArray members;
    if (MemberCount(f) > 0) members.allocate(MemberCount(f));
    for (int k = 1; k <= MemberCount(f); ++k) members(k) = atoms(f.members(k));
    f.centre = PointCentroid(members);
    f.orient = {0.0f, 0.0f, 0.0f};
  }
}

void PlaceFragmentAt(FRAGMENT_TYPE& fragment, Position point, AtomArray& atoms, std::optional<bool> update) {
  const int n = std::min(fragment.natoms, MemberCount(fragment));
  if (n < 1) return;
  AtomArray work(n);
  for (int k = 1; k <= n; ++k) work(k) = atoms(fragment.members(k));
  const Vec3 c = PointCentroid(work);
  const Vec3 shift = {point[0] - c[0], point[1] - c[1], point[2] - c[2]};
  ShiftAtoms(work, shift);
  for (int k = 1; k <= n; ++k) atoms(fragment.members(k)) = work(k);
  if (!update.value_or(true)) return;
  const int copies = std::min(AtomCount(fragment.atoms), n);
  for (int k = 1; k <= copies; ++k) fragment.atoms(k) = work(k);
  fragment.centre = {point[0], point[1], point[2]};
}

void PrintDOFList(const FragmentVector& fragments, const AtomArray& atoms, std::optional<int> unit) {
  if (FragmentCount(fragments) == 0) return;
  const int out = unit.value_or(kStandardOutput);
  WriteDofListTitle(out, "List of fragments", "   n.  Refined DOFs              atoms");
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(AtomCount(atoms)));
  for (const ATOM_TYPE& a : atoms) labels.push_back(a.label);
  for (int i = 1; i <= FragmentCount(fragments); ++i) {
    const FRAGMENT_TYPE& f = fragments(i);
    // The annealing stores parameter numbers in these entries, so a refined value is one above 0.
    int dofs = 0;
    for (int k = 0; k < 3; ++k) dofs += (f.refpos[static_cast<std::size_t>(k)] > 0) + (f.refrot[static_cast<std::size_t>(k)] > 0);
    std::string members;
    LabelList(members, std::span<const int>(f.members.data(), f.members.size()), labels);
    WriteFormatted(out, "(1x,i5,5x,i3,t30,a)", {i, dofs, std::string_view(ShortenedLabelList(members, kListWidth))});
  }
}

}  // namespace ket
