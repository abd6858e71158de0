#include "core/model/molecules/packed_model.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/distance_search.hpp"
#include "core/model/atoms/image_expansion.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/fragment_bonds.hpp"
#include "core/model/molecules/fragment_dof.hpp"
#include "core/model/molecules/fragments.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

// Two image atoms of one model atom closer than 0.3 A stand on the same site: (0.3 A)^2.
constexpr float kDuplicateDistanceSquared = 0.09f;
// Images farther apart than the sum of their fragments' radii and this margin cannot bond.
constexpr float kImageContactMargin = 4.0f;
constexpr int kDropAtom = 1;

// The packing box and the translations tried along each axis.
struct PackBox {
  Vec3 low = {0.0f, 0.0f, 0.0f};
  Vec3 high = {1.0f, 1.0f, 1.0f};
  LatticeShift reach = {1, 1, 1};
};

PackBox BoxOfRange(std::span<const float, 3> range) {
  PackBox box;
  for (std::size_t k = 0; k < 3; ++k) {
    box.reach[k] = range[k] > 0.0f ? static_cast<int>(std::ceil(range[k] + 1.0f)) : 1;
    box.low[k] = -range[k];
    box.high[k] = 1.0f + range[k];
  }
  return box;
}

// Whether atom i of the image repeats a packed atom of the same model atom (fractional difference
// measured through the current metric, no lattice reduction).
bool IsDuplicate(const ATOM_TYPE& atom, int source, const AtomArray& packed, const ImageList& packedOrigins) {
  const std::span<const float, 9> g(CurrentMetricTensor.data(), 9);
  for (int j = 1; j <= AtomCount(packed); ++j) {
    if (packedOrigins(j).src != source) continue;
    const Vec3 d = {atom.xyz[0] - packed(j).xyz[0], atom.xyz[1] - packed(j).xyz[1], atom.xyz[2] - packed(j).xyz[2]};
    if (QuadraticForm3(d, g) < kDuplicateDistanceSquared) return true;
  }
  return false;
}

bool OutsideBox(const ATOM_TYPE& atom, const PackBox& box) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (atom.xyz[k] < box.low[k] || atom.xyz[k] > box.high[k]) return true;
  }
  return false;
}

// Atoms first .. last of the array.
AtomArray Slice(const AtomArray& atoms, int first, int last) {
  AtomArray part(last - first + 1);
  for (int i = first; i <= last; ++i) part(i - first + 1) = atoms(i);
  return part;
}

// The bonds between every pair of images whose spheres, widened by the margin, meet; images
// hold the packed atom count after each image.
void AppendBondsBetweenImages(const AtomArray& atoms, const FragmentVector& fragments, const AtomArray& packed,
                              const ImageList& origins, const std::vector<int>& imageEnds, const Matrix33& orth,
                              BondList& packedBonds) {
  std::vector<float> radius(static_cast<std::size_t>(FragmentCount(fragments)) + 1, 0.0f);
  for (int f = 1; f <= FragmentCount(fragments); ++f) {
    AtomArray members(fragments(f).natoms);
    for (int i = 1; i <= fragments(f).natoms; ++i) members(i) = atoms(fragments(f).members(i));
    AtomArray cart;
    CopyAtomsTransformed(members, cart, orth);
    AtomCentreAndRadius(cart, radius[static_cast<std::size_t>(f)]);
  }
  AtomArray cart;
  CopyAtomsTransformed(packed, cart, orth);
  const std::size_t nimages = imageEnds.size();
  std::vector<AtomArray> image(nimages);
  std::vector<Vec3> centre(nimages);
  std::vector<float> reach(nimages);
  for (std::size_t a = 0; a < nimages; ++a) {
    const int first = a == 0 ? 1 : imageEnds[a - 1] + 1;
    image[a] = Slice(cart, first, imageEnds[a]);
    centre[a] = PointCentroid(image[a]);
    reach[a] = radius[static_cast<std::size_t>(FindFragmentOfAtom(fragments, origins(first).src))];
  }
  for (std::size_t a = 0; a < nimages; ++a) {
    const int offsetA = a == 0 ? 0 : imageEnds[a - 1];
    for (std::size_t b = a + 1; b < nimages; ++b) {
      if (CartDistance(centre[a], centre[b]) > reach[a] + reach[b] + kImageContactMargin) continue;
      BondList between;
      BondsBetweenAtomLists(image[a], image[b], between);
      if (BondCount(between) == 0) continue;
      const int offsetB = imageEnds[b - 1];
      for (int k = 1; k <= BondCount(between); ++k) {
        between(k).atom1 += offsetA;
        between(k).atom2 += offsetB;
      }
      AppendBonds(packedBonds, between);
    }
  }
}

}  // namespace

void PackDisplayModel(const AtomArray& atoms, AtomArray& packed, const BondList& bonds, BondList& packedBonds,
                      ImageList& origins, std::span<const float, 3> range, int boxRule) {
  const int n = AtomCount(atoms);
  if (n == 0) return;
  const Matrix33 orth = OrthMatrixCz(std::span<const float, 6>(CurrentCell.data(), 6));
  SharedMatrixB = orth;
  ResizeAtomArray(packed, 0);
  ResizeBondArray(packedBonds, 0);
  const PackBox box = BoxOfRange(range);

  FragmentVector fragments;
  if (n < kPackSingleFragmentAtoms) {
    int nfrag = 0;
    GroupAtomsIntoFragments(atoms, bonds, nfrag, fragments);
  } else {
    std::vector<int> all(static_cast<std::size_t>(n));
    std::iota(all.begin(), all.end(), 1);
    AppendFragment(fragments, atoms, all);
  }
  const bool checkDuplicates = n <= kPackDuplicateCheckLimit;

  ImageList packedOrigins;
  std::vector<int> imageEnds;
  for (int f = 1; f <= FragmentCount(fragments); ++f) {
    const FRAGMENT_TYPE& fragment = fragments(f);
    const int m = fragment.natoms;
    BondList fragmentBonds;
    FragmentInternalBonds(fragment, bonds, fragmentBonds);
    AtomArray members(m);
    for (int i = 1; i <= m; ++i) members(i) = atoms(fragment.members(i));
    for (int s = 1; s <= SymmetryData.FullOperatorCount; ++s) {
      AtomArray turned = members;
      ApplySymOpToList(s, turned);
      Vec3 w = {0.0f, 0.0f, 0.0f};
      MoveModelIntoCell(turned, &w);
      for (int t1 = -box.reach[0]; t1 <= box.reach[0]; ++t1) {
        for (int t2 = -box.reach[1]; t2 <= box.reach[1]; ++t2) {
          for (int t3 = -box.reach[2]; t3 <= box.reach[2]; ++t3) {
            // The whole lattice translation after the operator; rounding absorbs the small
            // numerical errors in w.
            const LatticeShift lattice = {Nint(static_cast<float>(t1) + w[0]), Nint(static_cast<float>(t2) + w[1]),
                                          Nint(static_cast<float>(t3) + w[2])};
            const std::optional<int> code = PackSymOpCode(s, lattice);
            if (!code) continue;
            AtomArray image = turned;
            const Vec3 t = {static_cast<float>(t1), static_cast<float>(t2), static_cast<float>(t3)};
            ShiftAtoms(image, t);

            std::vector<int> drop(static_cast<std::size_t>(m), 0);
            int duplicates = 0;
            for (int i = 1; i <= m; ++i) {
              if (checkDuplicates && IsDuplicate(image(i), fragment.members(i), packed, packedOrigins)) {
                drop[static_cast<std::size_t>(i - 1)] = kDropAtom;
                ++duplicates;
              }
            }
            if (duplicates == m) continue;
            if (boxRule == kBoxDropAtoms) {
              for (int i = 1; i <= m; ++i) {
                if (OutsideBox(image(i), box)) drop[static_cast<std::size_t>(i - 1)] = kDropAtom;
              }
              if (std::find(drop.begin(), drop.end(), 0) == drop.end()) continue;
            }

            BondList imageBonds;
            CopyBonds(imageBonds, fragmentBonds);
            Array<int> map(m);
            ExtractAtomSubset(image, drop, kDropAtom, &imageBonds, &map);
            if (boxRule >= kBoxDropByCentroid && boxRule <= kBoxDropWhenAnyOutside &&
                PointsOutsideBox(image, box.low, box.high, boxRule - 1)) {
              continue;
            }

            int count = 0;
            AppendAtoms(packed, image, count, &packedBonds, &imageBonds);
            ResizePointArrayKeep(packedOrigins, count);
            for (int i = 1; i <= m; ++i) {
              if (map(i) > 0) packedOrigins(count - AtomCount(image) + map(i)) = {fragment.members(i), s, *code};
            }
            imageEnds.push_back(count);
          }
        }
      }
    }
  }

  if (AtomCount(packed) > 0) {
    if (n < kPackSingleFragmentAtoms) {
      AppendBondsBetweenImages(atoms, fragments, packed, packedOrigins, imageEnds, orth, packedBonds);
    }
    TransformImageAniso(packed, packedOrigins);
  }
  // The origins always describe the packed atoms, also when none was placed.
  CopyImageList(origins, packedOrigins);
}

}  // namespace ket
