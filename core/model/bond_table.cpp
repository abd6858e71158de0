#include "core/base/io/io_units.hpp"
#include "core/model/bond_table.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/element_table.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

Array<float, 3> BondMinDistance;
Array<float, 3> BondMaxDistance;

namespace {
// Atomic numbers the listings and the range list walk.
constexpr int kListedElements = 103;

// Nominal lengths from the covalent radii of Cordero et al. (2008); see the generator.
constexpr bond_tab_type kBuiltInBonds[kBuiltInBondCount] = {
#include "core/model/bond_table_rows.inc"
};

// Symbol of the element record of atomic number z; "?" when the element table has no such record,
// so that a short or missing table cannot send the listings outside it.
std::string ElementSymbolOfZ(int z) {
  if (z < 1 || z > kMaxElementZ) return "?";
  const int index = ElementIndexByZ[static_cast<std::size_t>(z)];
  if (index < 1 || index > ElementCount) return "?";
  const std::string& symbol = ElementTable(index).Symbol;
  return symbol.substr(0, static_cast<std::size_t>(TextLengthTrimmed(symbol)));
}

void SetInterval(int order, int z1, int z2, float dmin, float dmax) {
  BondMinDistance(order, z1, z2) = dmin;
  BondMinDistance(order, z2, z1) = dmin;
  BondMaxDistance(order, z1, z2) = dmax;
  BondMaxDistance(order, z2, z1) = dmax;
}

}  // namespace

void FillBondLengthTable() {
  std::vector<bond_tab_type> list(kBondListCapacity);
  std::copy(std::begin(kBuiltInBonds), std::end(kBuiltInBonds), list.begin());
  if (!BondMinDistance.allocated()) {
    try {
      BondMinDistance.allocate(kBondTableOrders, kBondTableElements, kBondTableElements);
      BondMaxDistance.allocate(kBondTableOrders, kBondTableElements, kBondTableElements);
    } catch (const std::bad_alloc&) {
      FatalStop("BondLengthTable Allocation error");
    }
  }
  BondMinDistance.fill(0.0f);
  BondMaxDistance.fill(0.0f);
  for (int k = 0; k < kBuiltInBondCount; ++k) {
    const bond_tab_type& b = list[static_cast<std::size_t>(k)];
    SetInterval(b.order, b.z1, b.z2, b.dmin, b.dmax);
  }
}

void FreeBondLengthTable() {
  if (!BondMinDistance.allocated()) return;
  BondMinDistance.deallocate();
  BondMaxDistance.deallocate();
}

float NominalBondLength(int order, int z1, int z2) {
  return 0.5f * (BondMaxDistance(order, z1, z2) + BondMinDistance(order, z1, z2));
}

void DumpBondLengthTable() {
  for (int z1 = 1; z1 <= kListedElements; ++z1) {
    for (int z2 = 1; z2 <= kListedElements; ++z2) {
      for (int order = 1; order <= kBondTableOrders; ++order) {
        if (BondMaxDistance(order, z1, z2) == 0.0f) break;
        const std::string first = "= bond_tab_type(" + ElementSymbolOfZ(z1) + "_at,";
        const std::string second = ElementSymbolOfZ(z2) + "_at,";
        WriteFormatted(kStandardOutput, "(3x,a,t22,a,t45,a,t51,f8.4,',',f8.4,',',i3,')')",
                       {std::string_view("nb=nb+1; bond(nb)"), std::string_view(first), std::string_view(second),
                        BondMinDistance(order, z1, z2), BondMaxDistance(order, z1, z2), order});
      }
    }
  }
}

void PrintBondDistances() {
  const std::string rule(43, '=');
  for (int z1 = 1; z1 <= kListedElements; ++z1) {
    const std::string symbol = ElementSymbolOfZ(z1);
    const std::string title = "   Distance for " + symbol;
    WriteListDirected(kStandardOutput, {std::string_view(rule)});
    WriteListDirected(kStandardOutput, {std::string_view(title)});
    WriteListDirected(kStandardOutput, {std::string_view(rule)});
    for (int z2 = 1; z2 <= kBondTableElements; ++z2) {
      if (BondMaxDistance(1, z1, z2) != 0.0f) continue;
      const std::string line = "Undefined distance: " + symbol + "-" + ElementSymbolOfZ(z2);
      WriteListDirected(kStandardOutput, {std::string_view(line)});
    }
  }
}

void BondLengthForOrder(int z1, int z2, int order, float& length, int& undefined) {
  if (order <= 0) {
    undefined = 1;
    return;
  }
  length = NominalBondLength(order, z1, z2);
  undefined = std::fabs(length) < 1.1920929e-7f ? 1 : 0;
}

void BondOrderFromDistance(int z1, int z2, float distance, int& order, float& length, float* deviation) {
  order = 0;
  length = 0.0f;
  float best = 100.0f;
  if (z1 != 0 && z2 != 0 && BondMaxDistance(1, z1, z2) > 0.0f) {
    for (int i = 1; i <= kBondTableOrders && BondMaxDistance(i, z1, z2) > 0.0f; ++i) {
      if (BondMinDistance(i, z1, z2) <= distance && distance <= BondMaxDistance(i, z1, z2)) {
        const float nominal = NominalBondLength(i, z1, z2);
        const float dev = std::fabs(nominal - distance);
        if (dev < best) {
          order = i;
          length = nominal;
          best = dev;
        }
      }
    }
  }
  if (deviation) *deviation = order > 0 ? best : 0.0f;
}

std::string BondOrderName(int index, int z1, int z2) {
  static const std::array<std::string, 3> kNames = {"single    ", "double    ", "triple    "};
  if (std::min(z1, z2) != 6 || std::max(z1, z2) != 6) return std::string(10, ' ');
  WriteListDirected(0, {std::string_view("kleg="), index});
  return kNames[static_cast<std::size_t>(index - 1)];
}

void ListBondRanges(std::span<const int> zlist, Array<BondRangeEntry>& list, int& count) {
  if (list.allocated()) list.deallocate();
  std::array<int, kListedElements + 1> counter{};
  for (const int z : zlist) {
    if (z >= 1 && z <= kListedElements) ++counter[static_cast<std::size_t>(z)];
  }
  std::vector<int> present;
  for (int z = kListedElements; z >= 1; --z) {
    if (counter[static_cast<std::size_t>(z)] != 0) present.push_back(z);
  }
  count = 0;
  if (present.empty()) return;
  // Orders listed for a pair: 1 always, then 2 and 3 while the table has them.
  const auto orders_of = [](int za, int zb) {
    int n = 1;
    while (n < kBondTableOrders && BondMinDistance(n + 1, za, zb) != 0.0f) ++n;
    return n;
  };
  int total = 0;
  for (std::size_t k = 0; k < present.size(); ++k) {
    for (std::size_t l = k; l < present.size(); ++l) total += orders_of(present[k], present[l]);
  }
  list.allocate(total);
  count = total;
  int n = 0;
  for (std::size_t k = 0; k < present.size(); ++k) {
    for (std::size_t l = k; l < present.size(); ++l) {
      const int za = present[k];
      const int zb = present[l];
      for (int m = 1; m <= orders_of(za, zb); ++m) {
        list(++n) = {za, zb, BondMinDistance(m, za, zb), BondMaxDistance(m, za, zb), m, m};
      }
    }
  }
}

void SetBondDistanceMatrix(const Array<BondRangeEntry>& list) {
  if (!list.allocated()) return;
  for (long k = 1; k <= list.size(); ++k) {
    const BondRangeEntry& e = list(k);
    SetInterval(e.order, e.z1, e.z2, e.dmin, e.dmax);
  }
}

namespace {
const StartValue kStartValues[] = {BondMinDistance, BondMaxDistance};
}  // namespace

void ResetBondLengthTable() { RestoreStartValues(kStartValues); }

}  // namespace ket
