#include "core/model/geometry/short_long_distances.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/geometry/distances_angles.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"
#include "tests/core/model/geometry/working_list_setup.hpp"

namespace ket {
namespace {

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Sucrose with its O1-C1 bond in the model's bond list, the C-O and C-C windows set.
class ShortLongDistances : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadComponentOne("sucrose_p21");
    o_ = AtomSpeciesCode(test::WorkingAtomNamed("O1")) / 10000;
    c_ = AtomSpeciesCode(test::WorkingAtomNamed("C1")) / 10000;
    SpeciesCount = 3;
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b) {
        SpeciesPairDistance(1, a, b) = 0.5f;
        SpeciesPairDistance(2, a, b) = 1.0f;
      }
    SpeciesPairDistance(2, o_, c_) = SpeciesPairDistance(2, c_, o_) = 1.6f;
    SpeciesPairDistance(2, c_, c_) = 1.7f;
    AtomBondList(1) = 1;
    AtomBondList(2) = test::WorkingAtomNamed("O1");
    AtomBondList(3) = test::WorkingAtomNamed("C1");
    AtomBondList(4) = 0;
  }
  std::vector<std::string> Listing(int kind) {
    return test::CaptureListing([&] { ListLongShortDistances(kind); });
  }
  int o_ = 0, c_ = 0;
};

TEST_F(ShortLongDistances, ShortListsTheBondsWhateverLimitsWereLeft) {
  const int code = AtomSpeciesCode(1);
  const std::vector<std::string> plain = Listing(kShortDistances);
  EXPECT_TRUE(Holds(plain, " Short distances"));
  EXPECT_TRUE(Holds(plain, " O1   - C1                        0.4862  0.5798  0.3001   1.413"));  // 1.4136(5) published
  EXPECT_EQ(AtomSpeciesCode(1), code);
  for (int k = 1; k <= 4; ++k) GeometryLimits(k) = 0.3f;
  EXPECT_EQ(Listing(kShortDistances), plain);
}

TEST_F(ShortLongDistances, EveryOtherKindListsTheLongDistances) {
  const int output = OutputUnit;
  const std::vector<std::string> long_listing = Listing(2);
  EXPECT_TRUE(Holds(long_listing, " Long distances"));
  for (int kind : {0, -5}) EXPECT_EQ(Listing(kind), long_listing) << kind;
  AtomBondList(1) = 0;  // a model without bonds
  EXPECT_TRUE(Holds(Listing(2), " Long distances"));
  EXPECT_EQ(OutputUnit, output);
}

}  // namespace
}  // namespace ket
