#include "core/model/geometry/short_long_distances.hpp"

#include <cstdlib>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"
#include "core/model/geometry/distances_angles.hpp"
#include "core/model/geometry/geometry_driver.hpp"
#include "core/model/geometry/plane_requests.hpp"

namespace ket {
namespace {

// The calculation reads species numbers where the list keeps species codes: the codes are put
// back however the listing ends.
class SpeciesNumbersForCalculation {
 public:
  SpeciesNumbersForCalculation() {
    for (int atom = 1; atom <= WorkingAtomCount; ++atom) {
      codes_.push_back(AtomSpeciesCode(atom));
      AtomSpeciesCode(atom) = std::abs(AtomSpeciesCode(atom)) / 10000;
    }
  }
  ~SpeciesNumbersForCalculation() {
    for (std::size_t i = 0; i < codes_.size(); ++i) AtomSpeciesCode(static_cast<int>(i) + 1) = codes_[i];
  }
  SpeciesNumbersForCalculation(const SpeciesNumbersForCalculation&) = delete;
  SpeciesNumbersForCalculation& operator=(const SpeciesNumbersForCalculation&) = delete;

 private:
  std::vector<int> codes_;
};

}  // namespace

void ListLongShortDistances(int kind, std::optional<int> report_unit) {
  const ScopedListingUnit listing(report_unit.value_or(OutputUnit));
  int status = 0;
  RunDistancesAngles(kGeometryPrepareOnly, status);
  // Limits of an earlier distances command must not narrow the report: 0 takes the defaults.
  for (int k = 1; k <= 4; ++k) GeometryLimits(k) = 0.0f;
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) CentreSelection(atom) = PartnerSelection(atom) = 1;
  int once = 1;
  int table = 1;
  const SpeciesNumbersForCalculation species;
  if (kind == kShortDistances) {
    WriteListingLine(" Short distances");
    int mode = kGeometryShort;
    int what = kGeometryDistancesAndAngles;
    CalculateDistancesAndAngles(mode, once, what, table);
    return;
  }
  WriteListingLine(" Long distances");
  const int bonds = AtomBondList.allocated() ? AtomBondList(1) : -1;
  if (WorkingBondList.allocated()) WorkingBondList(1) = 0;
  for (int i = 1; bonds > 0 && i <= 3 * bonds + 1; ++i) WorkingBondList(i) = AtomBondList(i);
  int group = 0;
  BuildBondedNeighbourTable(group);
  int mode = kGeometryLong;
  int what = kGeometryDistancesOnly;
  CalculateDistancesAndAngles(mode, once, what, table);
}

void WriteCifGeometrySection() {}

}  // namespace ket
