#include "core/model/geometry/limit_listings.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry.hpp"
#include "core/model/geometry/distances_angles.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/geometry_tables.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

struct Site {
  const char* label;
  Vec3 xyz;
  float su;
};

// Atoms in a 10 A cubic cell: a CH2 fragment with a distant O.
class LimitListings : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseCell({10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
    Load({{"C1", {0.5f, 0.5f, 0.5f}, 0.001f},
          {"C2", {0.65f, 0.5f, 0.5f}, 0.001f},
          {"H1", {0.5f, 0.6f, 0.5f}, 0.0f},
          {"O1", {0.9f, 0.9f, 0.9f}, 0.001f}});
  }
  void Load(const std::vector<Site>& sites) {
    AllocAtomi(0);
    EnsureAtomCapacity(static_cast<int>(sites.size()));
    for (std::size_t k = 0; k < sites.size(); ++k) {
      const int atom = static_cast<int>(k) + 1;
      AtomLabelText(atom) = sites[k].label;
      for (int i = 1; i <= 3; ++i) {
        AtomSite(i, atom) = sites[k].xyz[i - 1];
        AtomSiteEsd(i, atom) = sites[k].su;
      }
    }
  }
  void Bonds(const std::vector<std::array<int, 2>>& bonds) {
    AtomBondList(1) = static_cast<int>(bonds.size());
    for (std::size_t k = 1; k <= bonds.size(); ++k) {
      AtomBondList(3 * static_cast<int>(k) - 1) = bonds[k - 1][0];
      AtomBondList(3 * static_cast<int>(k)) = bonds[k - 1][1];
      AtomBondList(3 * static_cast<int>(k) + 1) = 1;
    }
  }
};

TEST_F(LimitListings, DistancesOfTheSelectionTwoToALine) {
  for (int atom = 1; atom <= 4; ++atom) CentreSelection(atom) = 1;
  float lower = 0.0f, upper = 0.0f;
  auto lines = test::CaptureListing([&] { ListDistancesWithinLimits(lower, upper); });
  const std::vector<std::string> expected = {"", " Distances in the limits     0.200     1.700", "",
                                             "C1 - C2      1.50(1)                    C1 - H1      1.00(1)"};
  EXPECT_EQ(lines, expected);
  // A range without pairs: the warning alone.
  lower = 5.0f;
  upper = 6.0f;
  lines = test::CaptureListing([&] { ListDistancesWithinLimits(lower, upper); });
  EXPECT_EQ(lines.back(), " Warning: no distance(s) in the limit!");
  EXPECT_EQ(lines.size(), 4u);
}

TEST_F(LimitListings, DistancesAlongTheBondsWithoutSelection) {
  Bonds({{1, 2}, {1, 3}, {2, 4}, {1, 4}, {3, 4}});
  float lower = 0.0f, upper = 0.0f;
  const auto lines = test::CaptureListing([&] { ListDistancesWithinLimits(lower, upper); });
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 7), "H1 - O1");
  EXPECT_LE(lines[2].size(), 40u);
}

TEST_F(LimitListings, AnglesAroundSelectedAtoms) {
  for (int atom = 1; atom <= 4; ++atom) CentreSelection(atom) = 1;
  float lower = 0.9f, upper = 1.6f;
  const auto lines = test::CaptureListing([&] { ListAnglesAroundAtoms(lower, upper); });
  // C1 has C2 and H1 in the range; C2, H1 and O1 have one neighbour or none and give nothing.
  const std::vector<std::string> expected = {"",
                                             " Angles around atoms in the limits     0.900     1.600",
                                             "Angles around C1     (there are 2 atoms in the limits)",
                                             "C2     *      1.50(1)",
                                             "H1     *      1.00(1)  *    90.0(8)"};
  EXPECT_EQ(lines, expected);
}

TEST_F(LimitListings, AnglesFromConnectivityIntoTheCifTable) {
  Bonds({{1, 2}, {1, 3}});
  ASSERT_EQ(OpenGeometryTable(), 0);
  GeometryJobSettings.TableOpen = 1;
  CifGeometryOutput = 1;
  float lower = 0.0f, upper = 0.0f;
  EXPECT_TRUE(test::CaptureListing([&] { ListAnglesAroundAtoms(lower, upper); }).empty());
  // The range became that of the bond lengths.
  EXPECT_NEAR(lower, 1.0f, 1e-5f);
  EXPECT_NEAR(upper, 1.5f, 1e-5f);
  ASSERT_EQ(GeometryTableSetCount, 1);
  EXPECT_EQ(GeometryTableSetSizes[0], 1);
  // The angle C2-C1-H1 touches a hydrogen without s.u.s: published as "no".
  const auto path = std::filesystem::temp_directory_path() / ("ket_geom_angl_" + std::to_string(getpid()) + ".cif");
  UnitOpenSpec how;
  how.status = "replace";
  UnitOpen(kGeometryCifUnit, path.string(), how);
  WriteGeometryTables();
  UnitClose(kGeometryCifUnit);
  UnitClose(kGeometryTableUnit);
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  std::filesystem::remove(path);
  EXPECT_EQ(last.substr(last.size() - 5), "   no");
  EXPECT_EQ(last.substr(0, 8), "C2   C1 ");
}

}  // namespace
}  // namespace ket
