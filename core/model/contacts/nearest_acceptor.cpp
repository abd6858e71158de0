#include "core/model/contacts/nearest_acceptor.hpp"

#include <limits>
#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/contacts/hbond_rules.hpp"
#include "core/model/contacts/intramolecular_hbonds.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace {

// An acceptor in its own position must be at least this many bonds away.
constexpr int kMinOwnPositionSeparation = 5;

}  // namespace

void NearestAcceptorImage(const AtomArray& atoms, int u, BOND_TYPE& result, ATOM_TYPE& acceptor,
                          const NeighbourLists& neighbours, const NeighbourLists& sides, int side_count) {
  result = BOND_TYPE{0, 0, std::numeric_limits<float>::max(), 0.3f, 0};
  acceptor = ATOM_TYPE{};
  const int n = AtomCount(atoms);
  if (u < 1 || u > n) return;
  SharedMatrixB = OrthMatrixCz(CurrentCellParameters());
  SetHBondElementFlags();
  std::vector<int> z(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) z[static_cast<std::size_t>(i)] = AtomicNumberOfAtom(atoms(i));
  const int zu = z[static_cast<std::size_t>(u)];
  ATOM_TYPE cart_u;
  CopyAtomRecord(cart_u, atoms(u));

  for (int i = 1; i <= n; ++i) {
    const int zi = z[static_cast<std::size_t>(i)];
    if (!IsAcceptorElement(zi)) continue;
    // Roles with the candidate first: acceptor to u's donor, or donor to u's acceptor.
    if (!IsDonorElement(zu) && !(IsDonorElement(zi) && IsAcceptorElement(zu))) continue;
    for (int s = 1; s <= SymmetryData.FullOperatorCount; ++s) {
      const Vec3 image = SymOpImageOfPoint(s, atoms(i).xyz);
      LatticeShift t0;
      for (std::size_t a = 0; a < 3; ++a) t0[a] = Nint(atoms(u).xyz[a] - image[a]);
      for (int d1 = -1; d1 <= 1; ++d1) {
        for (int d2 = -1; d2 <= 1; ++d2) {
          for (int d3 = -1; d3 <= 1; ++d3) {
            const LatticeShift t = {t0[0] + d1, t0[1] + d2, t0[2] + d3};
            const std::optional<int> code = PackSymOpCode(s, t);
            if (!code) continue;
            if (*code == kIdentitySymCode &&
                BondSeparation(i, u, neighbours, side_count, sides) < kMinOwnPositionSeparation) {
              continue;
            }
            ATOM_TYPE candidate = atoms(i);
            for (std::size_t a = 0; a < 3; ++a) candidate.xyz[a] = image[a] + static_cast<float>(t[a]);
            ATOM_TYPE cart;
            CopyAtomRecord(cart, candidate);
            const float d = CartDistance(cart_u.xyz, cart.xyz);
            if (!InHBondDistanceWindow(zi, zu, d) || AtBondingDistance(zi, zu, d)) continue;
            if (d < result.distance) {
              result = BOND_TYPE{u, i, d, 0.3f, 0};
              acceptor = cart;
            }
          }
        }
      }
    }
  }
}

}  // namespace ket
