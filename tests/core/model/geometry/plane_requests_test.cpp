#include "core/model/geometry/plane_requests.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/atom_list_distances.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"
#include "tests/core/model/geometry/working_list_setup.hpp"

namespace ket {
namespace {

const std::vector<std::string> kPhenyl = {"C13", "C14", "C15", "C16", "C17A", "C18A"};

void Pick(const std::vector<std::string>& labels) {
  GuiControl.picked.fill(0);
  for (std::size_t i = 0; i < labels.size(); ++i) GuiControl.picked[i + 1] = test::WorkingAtomNamed(labels[i]);
  GuiControl.picked[0] = static_cast<int>(labels.size());
}

std::string ListingFile() {
  std::ifstream in{std::string(kRequestListingFile)};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Request {
  std::array<float, 16> values{};
  std::array<float, 6> esds{};
  int status = 99;
  void Run(int kind) { RunPlanesAndBarycentres(kind, values, esds, status); }
};

Request Define(int kind, float number) {
  Request r;
  r.values[0] = number;
  r.Run(kind);
  return r;
}

// Two operands: (type, number) each; a barycentre operand carries its position.
Request Between(int kind, std::array<float, 5> first, std::array<float, 5> second) {
  Request r;
  for (std::size_t i = 0; i < 5; ++i) {
    r.values[i] = first[i];
    r.values[8 + i] = second[i];
  }
  r.Run(kind);
  return r;
}

class PlanesAndBarycentres : public test::InScratchDirectory {
 protected:
  void SetUp() override {
    InScratchDirectory::SetUp();
    test::LoadComponentOne("sh2185_p212121");
    StartGeometryRandomState();
    Pick(kPhenyl);
  }
};

// The items defined on sh2185's phenyl ring: the ring atoms lie on its plane, its line and
// barycentre come back with their e.s.d.s, and the listings accumulate in the file in order.
TEST_F(PlanesAndBarycentres, ItemsOfThePhenylRing) {
  const int output = OutputUnit;
  const Request plane = Define(kRequestPlane, 1);
  EXPECT_EQ(plane.status, 0);
  for (const std::string& label : kPhenyl) {
    const int a = test::WorkingAtomNamed(label);
    const float distance = plane.values[0] * AtomSite(1, a) + plane.values[1] * AtomSite(2, a) +
                           plane.values[2] * AtomSite(3, a) - plane.values[3];
    EXPECT_LT(std::fabs(distance), 0.03f) << label;  // the ring is puckered by up to 0.026 A
  }
  EXPECT_GT(plane.esds[3], 0.0f);

  const Request line = Define(kRequestLine, 1);
  EXPECT_EQ(line.status, 0);
  EXPECT_GT(line.esds[0] + line.esds[3], 0.0f);

  const Request barycentre = Define(kRequestBarycentre, 1);
  for (std::size_t i = 0; i < 3; ++i) {
    float mean = 0.0f;
    for (const std::string& label : kPhenyl) mean += AtomSite(static_cast<int>(i) + 1, test::WorkingAtomNamed(label));
    EXPECT_NEAR(barycentre.values[i], mean / 6.0f, 1e-5f);
    EXPECT_GT(barycentre.esds[i], 0.0f);
  }

  const Request group = Define(kRequestGroup, 5);
  EXPECT_FLOAT_EQ(group.values[0], 6.0f);
  Pick({"C14"});
  const Request single = Define(kRequestSingleAtom, 1);
  EXPECT_FLOAT_EQ(single.values[0], static_cast<float>(test::WorkingAtomNamed("C14")));

  const std::string text = ListingFile();
  const std::size_t p1 = text.find("P1"), l1 = text.find("L1"), b1 = text.find("B1");
  const std::size_t g = text.find("Group of atoms: G  5 defined by the following atoms:");
  const std::size_t s = text.find("Single atom: S  1 defined by the atom:");
  ASSERT_NE(p1, std::string::npos);
  ASSERT_NE(g, std::string::npos);
  ASSERT_NE(s, std::string::npos);
  EXPECT_TRUE(p1 < l1 && l1 < b1 && b1 < g && g < s);
  EXPECT_NE(text.find("C13      C14      C15      C16      C17A     C18A", g), std::string::npos);
  EXPECT_EQ(OutputUnit, output);
}

// Distances, angles, normal planes and torsions between items; each refused operand is refused
// with status -1 and the listing unit given back.
TEST_F(PlanesAndBarycentres, RelationsBetweenItems) {
  Define(kRequestPlane, 1);
  Define(kRequestLine, 1);
  Pick({"C13", "C14"});
  Define(kRequestLine, 2);
  Pick(kPhenyl);
  const Request mean = Define(kRequestBarycentre, 1);
  Define(kRequestGroup, 5);  // the first group: operand number 1
  Pick({"C10"});
  Define(kRequestSingleAtom, 1);
  const std::string before = ListingFile();

  // The barycentre lies on the ring's plane.
  EXPECT_EQ(Between(kRequestDistance, {kItemPlane, 1}, {kItemBarycentre, 1, mean.values[0], mean.values[1], mean.values[2]}).status, 0);
  // Two lines and no atoms: their angle, without a warning.
  EXPECT_EQ(Between(kRequestAngle, {kItemLine, 1}, {kItemLine, 2}).status, 0);
  // The single atom against the group.
  EXPECT_EQ(Between(kRequestDistance, {kItemSingleAtom, 1}, {kItemGroup, 1}).status, 0);
  // The plane through the single atom normal to line 1.
  const Request normal = Between(kRequestNormalPlane, {kItemSingleAtom, 1}, {kItemLine, 1});
  EXPECT_EQ(normal.status, 0);
  EXPECT_EQ(GeometryPlaneTable.Count, 2);
  EXPECT_EQ(Between(kRequestTorsions, {kItemGroup, 1}, {}).status, 0);
  const std::string text = ListingFile().substr(before.size());
  EXPECT_EQ(text.find("Warning: Operation not allowed!"), std::string::npos);
  for (const char* expected : {" B1         0.000", "The angle between the two lines:", "C10  - C13          1.479(2)",
                               "Calculation of the plane normal to the line:", "C13-C14-C15-C16-C17A-C18A"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }

  const int output = OutputUnit;
  const Request refused[] = {
      Between(kRequestDistance, {kItemGroup, 2}, {kItemSingleAtom, 1}),  // no second group
      Between(kRequestDistance, {kItemSingleAtom, 0}, {}),               // single atoms count from 1
      Between(kRequestAngle, {kItemSingleAtom, 1}, {kItemGroup, -3}),
      Between(kRequestDistance, {kItemPlane, 9}, {}),                    // no such plane, no atoms
      Between(kRequestTorsions, {kItemSingleAtom, 1}, {}),
  };
  for (const Request& r : refused) EXPECT_EQ(r.status, -1);
  EXPECT_EQ(OutputUnit, output);
  EXPECT_NE(ListingFile().find("Warning: Operation not allowed!"), std::string::npos);

  Pick({"C13"});
  EXPECT_EQ(Define(kRequestLine, 3).status, -1);
  EXPECT_NE(ListingFile().find("Warning: Increase the number of atoms!"), std::string::npos);
}

// A listing file that cannot be opened: the request does nothing, and the listing stays put.
TEST_F(PlanesAndBarycentres, AListingThatCannotBeOpenedStopsTheRequest) {
  std::filesystem::create_directory(std::string(kRequestListingFile));
  const int output = OutputUnit;
  const int planes = GeometryPlaneTable.Count;
  const Request plane = Define(kRequestPlane, 1);
  EXPECT_EQ(plane.status, 0);
  EXPECT_EQ(GeometryPlaneTable.Count, planes);
  EXPECT_EQ(OutputUnit, output);
  EXPECT_NE(MessageText.find(" Open error, code ="), std::string::npos);
}

// Kinds without a request leave the file as it was.
TEST_F(PlanesAndBarycentres, KindsWithoutARequestOnlyKeepTheFile) {
  Define(kRequestPlane, 1);
  const std::string before = ListingFile();
  for (int kind : {6, 10, 15, 0}) EXPECT_EQ(Define(kind, 1).status, 0);
  EXPECT_EQ(ListingFile(), before);
}

// Cases of the listing between atom lists on three atoms in a 10 A cubic cell, A-B 1 A and
// A-C 2 A at right angles, without e.s.d.s (3 decimals for distances, 2 for angles). The value
// starts in column 21 (distances) or 31 (angles) of short labels.
struct ListCase {
  int mode, what;
  int second_atoms;  // atoms copied to the second list in mode 2
  std::vector<std::string> expected;  // lines, without their four leading blanks
};

TEST(ListDistancesAnglesBetweenLists, PairsAndAngles) {
  test::UseCell({10, 10, 10, 90, 90, 90});
  EnsureAtomCapacity(3);
  const char* labels[] = {"a1", "b2", "c3"};
  const float xyz[3][3] = {{0.1f, 0.1f, 0.1f}, {0.2f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.1f}};
  for (int i = 1; i <= 3; ++i) {
    AtomLabelText(i) = labels[i - 1];
    for (int k = 1; k <= 3; ++k) AtomSite(k, i) = xyz[i - 1][k - 1];
  }
  const ListCase cases[] = {
      {kPairsWithinSelection, kListDistancesOnly, 0, {"A1 - B2             1.000", "A1 - C3             2.000", "B2 - C3             2.236"}},
      {kPairsBetweenLists, kListDistancesOnly, 1, {"A1 - A1"}},  // the centre itself: no line
            // every atom a centre of the two others
      {kPairsWithinSelection,
       kListAnglesOnly,
       0,
       {"B2  - A1  - C3                90.00", "A1  - B2  - C3                63.43", "A1  - C3  - B2                26.57"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.what);
    const std::array<int, 3> atoms = {1, 2, 3};
    CopySelectionToFirstList(atoms);
    if (c.mode == kPairsBetweenLists) CopySelectionToSecondList(std::span<const int>(atoms.data(), 1));
    const std::vector<std::string> lines = test::CaptureListing([&] { ListDistancesAnglesBetweenLists(c.mode, c.what); });
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.rfind("    ", 0) == 0 && line.find(" - ") != std::string::npos) found.push_back(line.substr(4));
    if (c.mode == kPairsBetweenLists) {
      // Every selected atom against A1: B2 and C3 at 1 and 2 A.
      ASSERT_EQ(found.size(), 2u);
      EXPECT_EQ(found[0], "B2 - A1             1.000");
    } else {
      EXPECT_EQ(found, c.expected);
    }
    EXPECT_EQ(GeometryAtomLabel(1), "A1");  // upper-cased in the list itself
  }
}

}  // namespace
}  // namespace ket
