// Bond-angle and torsion records of a structure model and the builders of angle lists from the
// neighbour lists or from a bond list. Atoms are positions in the model's atom array, angles are
// in degrees.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

struct ANGLE_TYPE {
  std::int32_t atom1 = 0;
  std::int32_t centre = 0;  // apex, bonded to both outer atoms
  std::int32_t atom3 = 0;
  float angle = 0.0f;  // atom1-centre-atom3
  float sigma = 0.0f;  // standard uncertainty; the builders write 3.0
};

struct TORSION_TYPE {
  std::int32_t atom1 = 0;
  std::int32_t atom2 = 0;
  std::int32_t atom3 = 0;
  std::int32_t atom4 = 0;
  float angle = 0.0f;  // about atom2-atom3
};

using AngleList = Array<ANGLE_TYPE, 1>;
using TorsionList = Array<TORSION_TYPE, 1>;

int AngleCount(const AngleList& list);
int TorsionCount(const TorsionList& list);
// n = 0 frees the list. keep false: a list of another size is allocated anew; keep true (also
// when absent): the first min(n, old) records are kept. A list of the same size is left alone.
void ResizeAngleList(AngleList& list, int n, std::optional<bool> keep = std::nullopt);
void ResizeTorsionList(TorsionList& list, int n, std::optional<bool> keep = std::nullopt);

// Every pair of neighbours of every atom with at least two, centre by centre (angles through
// CurrentMetricTensor on fractional positions). With sort the records are ordered by their labels.
void BuildNeighbourAngleList(const NeighbourLists& lists, const AtomArray& atoms, AngleList& angles, int& count,
                             std::optional<bool> sort = std::nullopt);
// Every pair of bonds sharing an atom whose angle is below limit (degrees); Cartesian positions
// when cartesian is true. An unallocated or empty bond list leaves the angle list unchanged.
void BuildBondAngleList(const BondList& bonds, const AtomArray& atoms, AngleList& angles,
                        std::optional<float> limit = std::nullopt, std::optional<bool> cartesian = std::nullopt);

}  // namespace ket
