#include "core/model/geometry/distances_angles.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/metric_geometry.hpp"
#include "core/model/working_atoms.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/atoms/published_model_setup.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"
#include "tests/core/model/geometry/metric_esd_reference.hpp"

namespace ket {
namespace {

using test::kSh2185Angles;
using test::kSh2185Distances;

struct HydrogenBondReference {
  const char* donor;
  const char* hydrogen;
  const char* acceptor;  // with its symmetry code
  double dh, ha, da, angle;
};
#include "tests/core/model/geometry/hbond_reference.inc"

struct GeomBondReference {
  const char* model;
  const char* a;
  const char* b;
  double x, y, z;  // atom b's image
  double distance;
};
#include "tests/core/model/geometry/geom_bond_reference.inc"

const std::map<std::string, int> kAtomicNumber = {{"H", 1},   {"C", 6},   {"N", 7},   {"O", 8},  {"P", 15},
                                                  {"Cl", 17}, {"In", 49}, {"Sn", 50}, {"Cs", 55}};

// The published model's disorder component 1 as the working list, its cell and group current,
// its elements as species, every atom a centre and a partner.
void LoadPublished(const std::string& name) {
  test::PublishedModel model = test::ReadModelWithSpecies(name);
  test::MakeCurrent(model);
  SpeciesCount = 0;
  std::vector<ATOM_TYPE> kept;
  for (long i = 1; i <= model.atoms.size(); ++i) {
    const std::string& element = model.elements[static_cast<std::size_t>(i - 1)];
    const int species = model.atoms(i).spcode / 10000;
    SpeciesCount = std::max(SpeciesCount, species);
    SpeciesSymbols(species) = element;
    SpeciesAtomicNumber(species) = kAtomicNumber.at(element);
    if (model.disorder_groups[static_cast<std::size_t>(i - 1)] <= 1) kept.push_back(model.atoms(i));
  }
  AtomArray atoms(static_cast<long>(kept.size()));
  for (std::size_t k = 0; k < kept.size(); ++k) atoms(static_cast<long>(k) + 1) = kept[k];
  EnsureAtomCapacity(static_cast<int>(kept.size()));
  LoadAtomsIntoWorkingList(atoms);
  for (int i = 1; i <= WorkingAtomCount; ++i) {
    CentreSelection(i) = PartnerSelection(i) = 1;
    AtomSpeciesCode(i) = std::abs(AtomSpeciesCode(i)) / 10000;
  }
}

struct DistanceLine {
  std::string centre, partner;  // partner with its code, "C2.2_655"
  double x, y, z;
  std::string value;
};

int LabelWidth() {
  int width = 0;
  for (int i = 1; i <= WorkingAtomCount; ++i) width = std::max(width, TrimmedLength(AtomLabelText(i)));
  return width;
}

// The distance lines of a listing: one blank, the 31-column pair, three 8-column coordinates,
// three blanks and the value.
std::vector<DistanceLine> DistanceLines(const std::vector<std::string>& lines) {
  const int w = LabelWidth();
  std::vector<DistanceLine> found;
  for (const std::string& line : lines) {
    if (line.size() < 60 || line.compare(static_cast<std::size_t>(w) + 1, 2, " -") != 0) continue;
    DistanceLine d;
    d.centre = TrimmedBothEnds(line.substr(1, static_cast<std::size_t>(w)));
    d.partner = TrimmedBothEnds(line.substr(static_cast<std::size_t>(w) + 4, 31 - static_cast<std::size_t>(w) - 3));
    std::istringstream numbers(line.substr(32, 24));
    numbers >> d.x >> d.y >> d.z;
    d.value = TrimmedBothEnds(line.substr(59));
    found.push_back(d);
  }
  return found;
}

std::vector<std::string> RunCalculation(int mode, int what, std::array<float, 4> limits) {
  for (int k = 1; k <= 4; ++k) GeometryLimits(k) = limits[static_cast<std::size_t>(k - 1)];
  return test::CaptureListing([&] {
    int m = mode, once = 1, w = what, table = 1;
    CalculateDistancesAndAngles(m, once, w, table);
  });
}

// The value and its s.u. of a "1.2345(12)" text, and one unit of its last digit.
void ParseValue(const std::string& text, double& value, double& su, double& unit) {
  const auto open = text.find('(');
  value = std::stod(text.substr(0, open));
  const auto point = text.find('.');
  const auto end = open == std::string::npos ? text.size() : open;
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(end - point - 1);
  unit = std::pow(10.0, -decimals);
  su = open == std::string::npos ? 0.0 : std::stod(text.substr(open + 1)) * unit;
}

// On special positions each distinct image is listed once: Cs on m-3m has twelve Cl at
// a/sqrt(2), Sn six at a/2, and every coordinate triple of one centre is different.
TEST(CalculateDistancesAndAngles, SpecialPositionsListEachImageOnce) {
  LoadPublished("cssncl3_pm3m");
  const auto lines = DistanceLines(RunCalculation(kGeometryAny, kGeometryDistancesOnly, {2.5f, 4.0f, 0.0f, 0.0f}));
  std::map<std::string, std::set<std::string>> images;
  std::map<std::string, int> counts;
  for (const DistanceLine& d : lines) {
    if (d.partner.rfind("CL1", 0) != 0 || d.centre == "CL1") continue;
    std::ostringstream key;
    key << d.x << " " << d.y << " " << d.z;
    images[d.centre].insert(key.str());
    ++counts[d.centre];
    const double expected = d.centre == "CS1" ? 3.9309 : 2.7796;
    // No s.u.s: the distance is printed with two decimals.
    EXPECT_EQ(d.value, expected > 3.0 ? "3.93" : "2.78") << d.centre << " " << d.partner;
  }
  EXPECT_EQ(counts["CS1"], 12);
  EXPECT_EQ(images["CS1"].size(), 12u);
  EXPECT_EQ(counts["SN2"], 6);
  EXPECT_EQ(images["SN2"].size(), 6u);
}

// Atoms on the threefold axes of P31c: no image appears twice under one centre, and the
// published bonds are all there.
TEST(CalculateDistancesAndAngles, ThreefoldAxesListEachImageOnce) {
  LoadPublished("phos_p31c");
  const test::PublishedModel model = test::ReadPublishedModel("phos_p31c");
  const auto lines = DistanceLines(RunCalculation(kGeometryAny, kGeometryDistancesOnly, {0.8f, 1.9f, 0.0f, 0.0f}));
  // The atoms on the axes are published with four decimals (0.3333, 0.6667): their images under
  // the threefold rotation land within 0.002 A of the atom, and are the atom.
  std::map<std::string, std::vector<Vec3>> images;
  std::set<std::pair<std::string, std::string>> pairs;
  for (const DistanceLine& d : lines) {
    const std::string key = d.centre + " " + d.partner.substr(0, d.partner.find('.'));
    const Vec3 p = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
    for (const Vec3& q : images[key]) {
      float apart = 0.0f;
      MetricDistance(CellMetric.DirectMetric, p, q, apart);
      EXPECT_GT(apart, 0.1f) << key << " at " << d.x << " " << d.y << " " << d.z;
    }
    images[key].push_back(p);
    pairs.insert({d.centre, d.partner});
  }
  for (const auto& [a, b] : model.bonds) {
    bool kept = true;
    for (long i = 1; i <= model.atoms.size(); ++i) {
      const std::string label = TrimmedBothEnds(model.atoms(i).label);
      if ((label == a || label == b) && model.disorder_groups[static_cast<std::size_t>(i - 1)] > 1) kept = false;
    }
    if (kept) {
      EXPECT_EQ(pairs.count({UpperCaseCopy(a), UpperCaseCopy(b)}), 1u) << a << "-" << b;
    }
  }
}

// sh2185's bonds and angles with their s.u.s agree with an independent first-order propagation
// to one unit of the last printed digit.
TEST(CalculateDistancesAndAngles, Sh2185BondsAndAnglesWithEsds) {
  LoadPublished("sh2185_p212121");
  const auto listing = RunCalculation(kGeometryAny, kGeometryDistancesAndAngles, {0.9f, 1.6f, 0.0f, 0.0f});
  const auto lines = DistanceLines(listing);
  std::map<std::pair<std::string, std::string>, std::string> values;
  for (const DistanceLine& d : lines) values[{d.centre, d.partner}] = d.value;
  int compared = 0;
  for (const auto& ref : kSh2185Distances) {
    const auto it = values.find({UpperCaseCopy(ref.a), UpperCaseCopy(ref.b)});
    if (it == values.end()) {
      // Bonds of the second disorder component are not in the working list.
      continue;
    }
    SCOPED_TRACE(it->second);
    double d = 0.0, su = 0.0, unit = 0.0;
    ParseValue(it->second, d, su, unit);
    EXPECT_NEAR(d, ref.distance, std::max(0.001, 0.5 * unit + 1e-6));
    EXPECT_NEAR(su, ref.esd, unit + 1e-6);
    ++compared;
  }
  EXPECT_GT(compared, 40);
  // Angle lines: "    A  - V  - B   angle(su)".
  std::map<std::string, std::string> angles;
  for (const std::string& line : listing) {
    if (line.rfind("    ", 0) != 0 || line.find("  - ") == std::string::npos || line.size() < 42) continue;
    std::istringstream words(line.substr(4, 34));
    std::string a, dash1, v, dash2, b;
    words >> a >> dash1 >> v >> dash2 >> b;
    angles[a + " " + v + " " + b] = TrimmedBothEnds(line.substr(41));
  }
  int angle_count = 0;
  for (const auto& ref : kSh2185Angles) {
    const std::string a = UpperCaseCopy(ref.a), v = UpperCaseCopy(ref.vertex), b = UpperCaseCopy(ref.b);
    auto it = angles.find(a + " " + v + " " + b);
    if (it == angles.end()) it = angles.find(b + " " + v + " " + a);
    if (it == angles.end()) continue;
    SCOPED_TRACE(it->second);
    double angle = 0.0, su = 0.0, unit = 0.0;
    ParseValue(it->second, angle, su, unit);
    EXPECT_NEAR(angle, ref.angle, std::max(0.05, 0.5 * unit + 1e-6));
    if (it->second.find('(') == std::string::npos) {
      // An angle at or to a riding hydrogen (no s.u.s) is printed without an s.u.
      EXPECT_TRUE(a[0] == 'H' || b[0] == 'H' || v[0] == 'H') << it->first;
    } else {
      EXPECT_NEAR(su, ref.esd, unit + 1e-6);
    }
    ++angle_count;
  }
  EXPECT_GT(angle_count, 40);
  // The listing ends with the operator table.
  ASSERT_GE(listing.size(), 6u);
  EXPECT_EQ(listing[listing.size() - 6], " Symmetry Operations ");
}

TEST(CalculateDistancesAndAngles, TranslationsBeyondTheCodeDigitsAreRefused) {
  LoadPublished("cssncl3_pm3m");
  const auto lines = RunCalculation(kGeometryAny, kGeometryDistancesAndAngles, {0.1f, 30.0f, 0.0f, 0.0f});
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4], "     *****Warning***** too large limits for dist.");
  EXPECT_EQ(lines[lines.size() - 2], Blanks(24) + "atom      Cs1 too far from the origin");
  for (const std::string& line : lines) EXPECT_NE(line, " Symmetry Operations ");
}

TEST(CalculateDistancesAndAngles, AnyWithoutLimitsUsesTheDefaults) {
  LoadPublished("cssncl3_pm3m");
  const auto lines = RunCalculation(kGeometryAny, kGeometryDistancesAndAngles, {0.0f, 0.0f, 0.0f, 0.0f});
  const auto heading = std::find(lines.begin(), lines.end(), " Limits for interatomic bonds & angles:");
  ASSERT_NE(heading, lines.end());
  EXPECT_EQ(*(heading + 1), "   0.100   1.700   0.100   1.700");
  EXPECT_TRUE(DistanceLines(lines).empty());
}

// The bond limits of "short" and "long" from covalent radii with a 0.4 A tolerance, and the
// geometry copy of the model's bonds in the bonded-neighbour table.
void UseBonds(const test::PublishedModel& model) {
  const std::map<int, float> covalent = {{1, 0.31f},  {6, 0.76f},  {7, 0.71f},  {8, 0.66f}, {15, 1.07f},
                                        {17, 1.02f}, {49, 1.42f}, {50, 1.39f}, {55, 2.44f}};
  for (int a = 1; a <= SpeciesCount; ++a) {
    for (int b = 1; b <= SpeciesCount; ++b) {
      SpeciesPairDistance(1, a, b) = 0.5f;
      SpeciesPairDistance(2, a, b) = covalent.at(SpeciesAtomicNumber(a)) + covalent.at(SpeciesAtomicNumber(b)) + 0.4f;
    }
  }
  std::map<std::string, int> index;
  for (int i = 1; i <= WorkingAtomCount; ++i) index[TrimmedBothEnds(AtomLabelText(i))] = i;
  int n = 0;
  for (const auto& [a, b] : model.bonds) {
    if (!index.count(a) || !index.count(b)) continue;
    ++n;
    WorkingBondList(3 * n - 1) = index[a];
    WorkingBondList(3 * n) = index[b];
    WorkingBondList(3 * n + 1) = 0;
  }
  WorkingBondList(1) = n;
  int group = 0;
  BuildBondedNeighbourTable(group);
}

// Every bond of the authors' _geom_bond loops is listed under its first atom at the image the
// authors give, symmetry images included, with the distance gemmi computes.
TEST(CalculateDistancesAndAngles, PublishedBondsAtTheirImages) {
  for (const char* name : {"sucrose_p21", "sh2185_p212121", "phos_p31c", "cssncl3_pm3m"}) {
    SCOPED_TRACE(name);
    LoadPublished(name);
    const bool organic = std::string(name) != "cssncl3_pm3m";
    double longest = 0.0;
    for (const auto& ref : kGeomBonds) {
      if (std::string(ref.model) == name) longest = std::max(longest, ref.distance);
    }
    std::vector<DistanceLine> lines;
    if (organic) {
      UseBonds(test::ReadPublishedModel(name));
      lines = DistanceLines(RunCalculation(kGeometryShort, kGeometryDistancesOnly, {0.0f, 0.0f, 0.0f, 0.0f}));
    } else {
      lines = DistanceLines(
          RunCalculation(kGeometryAny, kGeometryDistancesOnly, {0.5f, static_cast<float>(longest) + 0.02f, 0.0f, 0.0f}));
    }
    int checked = 0;
    for (const auto& ref : kGeomBonds) {
      if (std::string(ref.model) != name) continue;
      const auto found = std::find_if(lines.begin(), lines.end(), [&](const DistanceLine& d) {
        return d.centre == ref.a && d.partner.substr(0, d.partner.find('.')) == ref.b &&
               std::fabs(d.x - ref.x) < 6e-5 && std::fabs(d.y - ref.y) < 6e-5 && std::fabs(d.z - ref.z) < 6e-5;
      });
      ASSERT_NE(found, lines.end()) << ref.a << "-" << ref.b << " at " << ref.x << " " << ref.y << " " << ref.z;
      double d = 0.0, su = 0.0, unit = 0.0;
      ParseValue(found->value, d, su, unit);
      EXPECT_NEAR(d, ref.distance, std::max(0.001, 0.5 * unit + 1e-6)) << ref.a << "-" << ref.b;
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

// "long" lists the van der Waals contacts between non-hydrogen atoms of a small structure whose
// first species is hydrogen, except between atoms of one molecule four bonds apart or closer.
TEST(CalculateDistancesAndAngles, ContactsOfASmallStructure) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");  // van der Waals radii
  const std::array<float, 6> cell = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  ASSERT_EQ(test::SetUpGroupInCell("P 1", cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
  SpeciesCount = 3;
  const int z[3] = {1, 8, 6};
  for (int s = 1; s <= 3; ++s) {
    SpeciesAtomicNumber(s) = z[s - 1];
    for (int t = 1; t <= 3; ++t) SpeciesPairDistance(2, s, t) = 1.7f;
  }
  // O1-C1 bonded, O2 3.0 A from O1 and 1.6 A from C1.
  AllocAtomi(0);
  EnsureAtomCapacity(3);
  const char* labels[3] = {"O1", "C1", "O2"};
  const float x[3] = {0.5f, 0.64f, 0.8f};
  const int species[3] = {2, 3, 2};
  for (int k = 1; k <= 3; ++k) {
    AtomLabelText(k) = labels[k - 1];
    AtomSite(1, k) = x[k - 1];
    AtomSite(2, k) = AtomSite(3, k) = 0.5f;
    AtomSpeciesCode(k) = species[k - 1];
  }
  WorkingBondList(1) = 1;
  WorkingBondList(2) = 1;
  WorkingBondList(3) = 2;
  WorkingBondList(4) = 0;
  int group = 0;
  BuildBondedNeighbourTable(group);
  const auto lines = RunCalculation(kGeometryLong, kGeometryDistancesOnly, {0.0f, 0.0f, 0.0f, 0.0f});
  std::vector<std::string> contacts;
  for (const std::string& line : lines) {
    if (line.rfind("O1", 0) == 0 || line.rfind("C1", 0) == 0) contacts.push_back(line);
  }
  // O1-O2 at 3.0 A (limit 1.52 + 1.52 + 0.3); C1-O2 1.6 A apart is a bond (within 1.7), and the
  // bonded C1-O1 is in one molecule.
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].substr(0, 6), "O1- O2");
  EXPECT_NE(contacts[0].find("3.00"), std::string::npos) << contacts[0];
}

// The hydrogen bonds of the published loop, C-H...O included, with D...A to 0.001 A and the
// angle to 0.1 degree.
TEST(CalculateDistancesAndAngles, SucroseHydrogenBonds) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");  // van der Waals radii
  LoadPublished("sucrose_p21");
  UseBonds(test::ReadPublishedModel("sucrose_p21"));
  const auto listing = RunCalculation(kGeometryLong, kGeometryDistancesOnly, {0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_NE(std::find(listing.begin(), listing.end(),
                      " Hydrogen Bonds and Contacts (*) within the sum of van der Waals radii plus  0.30"),
            listing.end());
  const auto section = std::find(listing.begin(), listing.end(), " H-Bond(s) Geometry ");
  ASSERT_NE(section, listing.end());
  std::map<std::string, std::vector<std::string>> bonds;
  for (auto it = section + 2; it != listing.end() && !it->empty() && *it != " "; ++it) {
    std::istringstream words(*it);
    std::string d, dash, h, dots, a;
    words >> d >> dash >> h >> dots >> a;
    std::vector<std::string> values;
    for (std::string v; words >> v;) values.push_back(v);
    bonds[d + " " + h + " " + a] = values;
  }
  for (const auto& ref : kSucroseHydrogenBonds) {
    const std::string key = std::string(ref.donor) + " " + ref.hydrogen + " " + ref.acceptor;
    SCOPED_TRACE(key);
    ASSERT_EQ(bonds.count(key), 1u);
    const auto& values = bonds[key];
    ASSERT_EQ(values.size(), 4u);
    double da = 0.0, angle = 0.0, su = 0.0, unit = 0.0;
    ParseValue(values[2], da, su, unit);
    EXPECT_NEAR(da, ref.da, 0.001);
    ParseValue(values[3], angle, su, unit);
    EXPECT_NEAR(angle, ref.angle, 0.1);
  }
  EXPECT_EQ(listing.back(), " ");
  // With the CIF output on, the same bonds form the _geom_hbond loop of the CIF file.
  const auto path = std::filesystem::temp_directory_path() / ("ket_geom_hbond_" + std::to_string(getpid()) + ".cif");
  UnitOpenSpec how;
  how.status = "replace";
  UnitOpen(kGeometryCifUnit, path.string(), how);
  CifGeometryOutput = 1;
  LoadPublished("sucrose_p21");
  UseBonds(test::ReadPublishedModel("sucrose_p21"));
  RunCalculation(kGeometryLong, kGeometryDistancesOnly, {0.0f, 0.0f, 0.0f, 0.0f});
  CifGeometryOutput = 0;
  UnitClose(kGeometryCifUnit);
  std::ifstream in(path);
  std::vector<std::string> cif;
  for (std::string line; std::getline(in, line);) cif.push_back(line);
  std::filesystem::remove(path);
  const auto loop = std::find(cif.begin(), cif.end(), "_geom_hbond_publ_flag");
  ASSERT_NE(loop, cif.end());
  const auto row = std::find_if(loop, cif.end(), [](const std::string& line) {
    std::istringstream words(line);
    std::string d, h, a;
    words >> d >> h >> a;
    return d == "O11" && h == "H11A" && a == "O1";
  });
  ASSERT_NE(row, cif.end());
  // O11-H11A...O1 within the asymmetric unit: three "." site symmetries.
  EXPECT_EQ(row->substr(row->size() - 12), ".  .  .  yes") << *row;
  // A hydrogen without a bonded atom has no donor, so no hydrogen-bond line.
  LoadPublished("sucrose_p21");
  UseBonds(test::PublishedModel());
  const auto unbonded = RunCalculation(kGeometryLong, kGeometryDistancesOnly, {0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(std::find(unbonded.begin(), unbonded.end(), " H-Bond(s) Geometry "), unbonded.end());
}

}  // namespace
}  // namespace ket
