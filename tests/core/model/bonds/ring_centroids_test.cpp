#include "core/model/bonds/ring_centroids.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/bond_table.hpp"
#include "core/model/bonds/rings.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/model/bonds/molecule_fixtures.hpp"

namespace ket {
namespace {

using test::Label;
using test::Molecule;

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Runs each test in a directory of its own, where the report is written.
class RingCentroids : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetMoleculeSpecies();
    previous_ = std::filesystem::current_path();
    directory_ =
        std::filesystem::temp_directory_path() / ("ket_centroids_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  std::filesystem::path Report() const { return directory_ / kCentroidsFileName; }

  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

const std::string kWide = " " + std::string(70, '-');
const std::string kNarrow = " " + std::string(50, '-');

TEST_F(RingCentroids, BenzeneReportInFull) {
  const Molecule m = test::Benzene();
  const AtomArray atoms = m.Cartesian();
  CentroidList centroids;
  int n = -1;
  WriteCentroidsFile(atoms, m.Bonds(), centroids, n);
  ASSERT_EQ(n, 1);
  ASSERT_EQ(CentroidCount(centroids), 1);
  std::string list;
  for (int k = 1; k <= centroids(1).count; ++k) list += (k > 1 ? "," : "") + Label(atoms, centroids(1).members(k));
  EXPECT_EQ(centroids(1).count, 6);
  const std::string ring_line = "    1    " + list + std::string(59 - 9 - list.size(), ' ') + "      0.00";
  const std::vector<std::string> expected = {kWide,
                                             "            List of ring systems",
                                             kWide,
                                             "    n            Atoms                                   Planarity",
                                             kWide,
                                             ring_line,
                                             "",
                                             "",
                                             "",
                                             kNarrow,
                                             "            List of centroids",
                                             kNarrow,
                                             "    n            Atoms",
                                             kNarrow,
                                             "    1    " + list};
  EXPECT_EQ(ReadLines(Report()), expected);
  // The ring's atoms are its six carbons, centred on the origin.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Label(atoms, centroids(1).members(k))[0], 'C');
  for (const float c : centroids(1).centre) EXPECT_NEAR(c, 0.0f, 1e-5f);
}

TEST_F(RingCentroids, PuckeredRingGetsNoCentroid) {
  const Molecule m = test::Chair();
  CentroidList centroids;
  int n = -1;
  WriteCentroidsFile(m.Cartesian(), m.Bonds(), centroids, n);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(centroids.allocated());
  const std::vector<std::string> lines = ReadLines(Report());
  ASSERT_EQ(lines.size(), 9u);  // headings, one ring line, three empty lines
  EXPECT_EQ(lines[5].substr(0, 9), "    1    ");
  EXPECT_NEAR(std::stof(lines[5].substr(59, 10)), 55.0f, 2.0f);
  EXPECT_EQ(lines[8], "");
}

TEST_F(RingCentroids, NoRingsNoFile) {
  {
    std::ofstream earlier(Report());
    earlier << "earlier report\n";
  }
  Molecule chain;
  for (int k = 1; k <= 4; ++k) chain.Add("C", 1.5f * k, 0, 0, "C" + std::to_string(k));
  for (int k = 1; k < 4; ++k) chain.Bond("C" + std::to_string(k), "C" + std::to_string(k + 1));
  CentroidList centroids;
  ResizeCentroidList(centroids, 2);
  int n = -1;
  WriteCentroidsFile(chain.Cartesian(), chain.Bonds(), centroids, n);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(centroids.allocated());
  EXPECT_EQ(ReadLines(Report()), std::vector<std::string>{"earlier report"});
}

TEST_F(RingCentroids, TorsionOverwritesALongAtomList) {
  Molecule m = test::Chair();
  for (ATOM_TYPE& a : m.atoms) {
    a.xyz[2] = 0.0f;
    a.label = "Carbon_" + TrimmedText(a.label) + "_long";
    a.label.resize(kAtomLabelLength, ' ');
  }
  CentroidList centroids;
  int n = 0;
  WriteCentroidsFile(m.Cartesian(), m.Bonds(), centroids, n);
  const std::vector<std::string> lines = ReadLines(Report());
  ASSERT_GE(lines.size(), 6u);
  const std::string& line = lines[5];
  EXPECT_GT(line.size(), 70u);  // the list runs on past the number
  EXPECT_EQ(line.substr(59, 10), "      0.00");
  EXPECT_EQ(line.substr(9, 7), "Carbon_");
}

TEST_F(RingCentroids, ReportThatCannotBeOpenedIsReported) {
  std::filesystem::create_directory(Report());  // a directory where the file should go
  const Molecule m = test::Benzene();
  CentroidList centroids;
  int n = 0;
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  WriteCentroidsFile(m.Cartesian(), m.Bonds(), centroids, n);
  EXPECT_NE(listing.Text().find("Cannot open centroids.out"), std::string::npos);
  EXPECT_EQ(n, 1);  // the centroids come back all the same
}

// The Pd complex: every ring of the report, and each flat ring's centroid equal to the mean of
// its atoms computed independently (tests/data/make_ring_reference.py).
TEST_F(RingCentroids, PublishedModel) {
  const test::RingModel model = test::LoadRingModel("malbac_pd");
  const std::vector<test::ReferenceRing> reference = test::ReadRingReference().at("malbac_pd");
  CentroidList centroids;
  int n = 0;
  WriteCentroidsFile(model.cartesian, model.bonds, centroids, n);
  ASSERT_EQ(n, static_cast<int>(reference.size()));  // every ring of the complex is flat
  const Matrix33 orth = OrthMatrixCz(model.cell);
  for (int m = 1; m <= n; ++m) {
    std::set<std::string> labels;
    for (int k = 1; k <= centroids(m).count; ++k) labels.insert(Label(model.cartesian, centroids(m).members(k)));
    const auto match = std::find_if(reference.begin(), reference.end(),
                                    [&](const test::ReferenceRing& r) { return r.labels == labels; });
    ASSERT_NE(match, reference.end()) << "centroid " << m;
    for (int i = 0; i < 3; ++i) {
      double x = 0.0;
      for (int j = 0; j < 3; ++j) x += orth(i + 1, j + 1) * match->centre[static_cast<std::size_t>(j)];
      EXPECT_NEAR(centroids(m).centre[static_cast<std::size_t>(i)], x, 2e-4) << "centroid " << m;
    }
  }
  const std::vector<std::string> lines = ReadLines(Report());
  ASSERT_EQ(lines.size(), 5 + 6 + 3 + 5 + 6u);
  for (int m = 1; m <= 6; ++m) {
    const std::string& line = lines[static_cast<std::size_t>(4 + m)];
    EXPECT_EQ(std::stoi(line.substr(0, 5)), m);
    std::set<std::string> labels;
    std::stringstream words(TrimmedText(line.substr(9, 50)));
    std::string label;
    while (std::getline(words, label, ',')) labels.insert(label);
    const auto match = std::find_if(reference.begin(), reference.end(),
                                    [&](const test::ReferenceRing& r) { return r.labels == labels; });
    ASSERT_NE(match, reference.end()) << line;
    EXPECT_NEAR(std::stod(line.substr(59, 10)), match->mean_torsion, 0.011) << line;
  }
}

TEST_F(RingCentroids, ResizingKeepsCopiesOfTheMembers) {
  const AtomArray atoms = test::Benzene().Cartesian();
  CentroidList list;
  ResizeCentroidList(list, 3);
  for (int m = 1; m <= 3; ++m) SetCentroid(list(m), atoms, std::vector<int>{2 * m, 2 * m + 2});
  const CentroidList before = list;
  ResizeCentroidList(list, 5);
  ASSERT_EQ(CentroidCount(list), 5);
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(list(m).count, 2);
    EXPECT_EQ(list(m).members(1), before(m).members(1));
    EXPECT_EQ(list(m).centre, before(m).centre);
  }
  list(1).members(1) = 99;
  EXPECT_EQ(before(1).members(1), 2);  // copies, not shared
  EXPECT_EQ(list(4).count, 0);
  EXPECT_FALSE(list(5).members.allocated());
  ResizeCentroidListKeep(list, 5, false);
  EXPECT_EQ(list(1).count, 0);
  ResizeCentroidList(list, 0);
  EXPECT_EQ(CentroidCount(list), 0);
}

}  // namespace
}  // namespace ket
