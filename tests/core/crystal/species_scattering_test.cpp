#include "core/crystal/species_scattering.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/species_tables.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"

namespace ket {
namespace {

const std::string kFixtures = std::string(KET_TEST_DATA) + "/species/";
const std::string kFiles = std::string(KET_FILES_DIR) + "/";

// Each test works in its own directory, with the listing on a file there and the installation's
// tables as the default element data files.
class SpeciesScatteringTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    XenFilePath = kFixtures + "Ket.xen";
    MacFilePath = kFiles + "Ket.mac";
    F12FilePath = kFiles + "Ket.f12";
    listing_unit_ = UnitNewNumber();
    UnitOpen(listing_unit_, Path("listing.txt"), UnitOpenSpec{});
    OutputUnit = listing_unit_;
  }
  std::string Listing() {
    UnitFlush(listing_unit_);
    return test::FileBytes(Path("listing.txt"));
  }
  // The cell content of the working tables.
  static void SetContent(std::vector<std::pair<std::string, int>> species, float lambda, int model) {
    SpeciesCount = static_cast<int>(species.size());
    for (int k = 1; k <= SpeciesCount; ++k) {
      SpeciesSymbols(k) = species[k - 1].first;
      SpeciesCellCount(k) = species[k - 1].second;
    }
    SpeciesWavelength = lambda;
    RadiationKind = model;
  }
  int listing_unit_ = 0;
};

// --- Interpolation ---

TEST(MonotoneCubicTest, NodesRangeAndLinearData) {
  const std::vector<float> x = {1, 2, 4, 7};
  const std::vector<float> y = {3, 5, 9, 15};  // y = 2x + 1
  for (int k = 0; k < 4; ++k) {
    float v = -1;
    MonotoneCubicValue(4, x, y, x[k], v);
    EXPECT_EQ(v, y[k]) << "node " << k;
  }
  for (float at : {1.5f, 3.0f, 6.9f}) {
    float v = -1;
    MonotoneCubicValue(4, x, y, at, v);
    EXPECT_NEAR(v, 2 * at + 1, 1e-5f) << at;
  }
  for (float outside : {0.99f, 7.01f}) {
    float v = -1;
    MonotoneCubicValue(4, x, y, outside, v);
    EXPECT_EQ(v, -1) << "left alone outside the range";
  }
  float v = -1;
  MonotoneCubicValue(2, x, y, 1.5f, v);
  EXPECT_EQ(v, 4.0f);
}

TEST(MonotoneCubicTest, MonotoneDataNeverOvershoot) {
  // A step, a plateau and a steep rise: a plain cubic spline rings on each of them.
  const std::vector<float> x = {0, 1, 2, 3, 3.1f, 4, 6, 6.5f, 9, 10};
  const std::vector<float> y = {0, 0, 0, 10, 10.2f, 10.2f, 11, 30, 31, 31};
  const int n = static_cast<int>(x.size());
  float previous = y[0];
  for (int step = 0; step <= 2000; ++step) {
    const float at = 10.0f * step / 2000.0f;
    float v = std::nanf("");
    MonotoneCubicValue(n, x, y, at, v);
    ASSERT_FALSE(std::isnan(v)) << at;
    ASSERT_GE(v, previous - 1e-5f) << "not monotone at " << at;
    // Never beyond the values of the interval's ends.
    for (int i = 0; i + 1 < n; ++i) {
      if (x[i] <= at && at <= x[i + 1]) {
        ASSERT_GE(v, y[i] - 1e-5f) << at;
        ASSERT_LE(v, y[i + 1] + 1e-5f) << at;
      }
    }
    previous = v;
  }
}

// --- Ket.xen fixture ---

TEST_F(SpeciesScatteringTest, XrayTermsFromTheMoOrCuLine) {
  for (auto [lambda, fp, fpp, mu] : {std::tuple{0.71073f, 0.301f, 0.845f, 37.6f}, std::tuple{1.5418f, -1.179f, 3.204f, 304.4f}}) {
    SetContent({{"FE3+", 4}, {"h", 10}, {"c", 12}}, lambda, 0);
    std::array<int, kSpeciesTableSize> positions{};
    int status = 1;
    ReadSpeciesScatteringData(2, positions, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CurrentDataSet, 2);
    EXPECT_EQ(SpeciesSymbols(1), "fe3+") << "symbols lower-cased in place";
    // Places in file order: h, c, fe3+.
    EXPECT_EQ(positions[0], 3);
    EXPECT_EQ(positions[1], 1);
    EXPECT_EQ(positions[2], 2);
    const SpeciesRecord& r = SpeciesRecordTable[2];
    EXPECT_EQ(r.SpeciesCount, 3);
    EXPECT_EQ(r.NonHydrogenCount, 16);
    EXPECT_EQ(r.Symbols(3), "fe3+");
    EXPECT_EQ(r.AtomicNumber(3), 26);
    EXPECT_EQ(r.CellCount(3), 4);
    EXPECT_FLOAT_EQ(r.Mass(3), 55.847f);
    EXPECT_FLOAT_EQ(r.SecondRadius(3), 1.26f);
    EXPECT_FLOAT_EQ(r.A(4, 3), 0.0724f);
    EXPECT_FLOAT_EQ(r.B(2, 3), 0.3005f);
    EXPECT_FLOAT_EQ(r.C(3), 0.9707f);
    EXPECT_EQ(r.ScatPower(3), 26.0f);
    EXPECT_FLOAT_EQ(r.Fprime(3), fp);
    EXPECT_FLOAT_EQ(r.FdoublePrime(3), fpp);
    EXPECT_FLOAT_EQ(r.MuRho(3), mu);
    EXPECT_EQ(r.Names(2), "Carbon atom") << "12 characters of the name line, trailing blank dropped";
    EXPECT_EQ(r.AtomicNumber(2), 6) << "the upper-case C entry never matches";
    EXPECT_FLOAT_EQ(r.Wavelength, lambda);
  }
}

TEST_F(SpeciesScatteringTest, NeutronSpeciesOrderedByScatteringLength) {
  SetContent({{"c", 12}, {"fe3+", 4}, {"h", 10}}, 1.0f, 1);
  int status = 1;
  LoadSpeciesScatteringData(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(LoadedDataStatus(3), 1);
  const SpeciesRecord& r = SpeciesRecordTable[1];
  ASSERT_EQ(r.SpeciesCount, 3);
  EXPECT_EQ(r.Symbols(1), "h");
  EXPECT_EQ(r.Symbols(2), "c");
  EXPECT_EQ(r.Symbols(3), "fe3+");
  EXPECT_FLOAT_EQ(r.C(1), -0.3739f);
  EXPECT_FLOAT_EQ(r.ScatPower(1), -0.3739f);
  EXPECT_EQ(r.CellCount(1), 10);
  EXPECT_EQ(r.Names(3), "Iron(III)");
  EXPECT_EQ(r.A(1, 3), 0.0f);
  EXPECT_EQ(r.MuRho(3), 0.0f);
}

TEST_F(SpeciesScatteringTest, ElectronCoefficientsFallBackToXray) {
  SetContent({{"c", 12}, {"h", 10}}, 0.0251f, 2);
  int status = 1;
  LoadSpeciesScatteringData(0, status);
  EXPECT_EQ(status, 0);
  const SpeciesRecord& r = SpeciesRecordTable[0];
  // Ordered by zero-angle power: h then c.
  EXPECT_EQ(r.Symbols(1), "h");
  EXPECT_EQ(r.ElectronFlag(1), 0);
  EXPECT_FLOAT_EQ(r.A(1, 1), 0.0349f);
  EXPECT_FLOAT_EQ(r.B(4, 1), 18.9525f);
  EXPECT_EQ(r.Symbols(2), "c");
  EXPECT_EQ(r.ElectronFlag(2), 1) << "all-zero electron set";
  EXPECT_FLOAT_EQ(r.A(1, 2), 2.31f);
  EXPECT_FLOAT_EQ(r.C(2), 0.2156f);
  EXPECT_EQ(r.ScatPower(2), 6.0f);
}

TEST_F(SpeciesScatteringTest, BondWindows) {
  SetContent({{"c", 2}, {"h", 2}}, 0.71073f, 0);
  int status = 1;
  LoadSpeciesScatteringData(0, status);
  const SpeciesRecord& r = SpeciesRecordTable[0];
  ASSERT_EQ(r.Symbols(1), "h");
  ASSERT_EQ(r.Symbols(2), "c");
  struct Case {
    int i, j;
    float low, high;
  };
  for (const Case& c : {Case{2, 2, 0.924f, 1.848f}, Case{2, 1, 0.76f, 1.045f}, Case{1, 2, 0.76f, 1.045f},
                        Case{1, 1, 0.512f, 0.704f}}) {
    EXPECT_NEAR(r.PairDistance(1, c.i, c.j), c.low, 1e-6f) << c.i << c.j;
    EXPECT_NEAR(r.PairDistance(2, c.i, c.j), c.high, 1e-6f) << c.i << c.j;
  }
}

TEST_F(SpeciesScatteringTest, MissingSpeciesOrFileGivesStatusMinusOne) {
  SetContent({{"c", 6}, {"xx", 1}}, 0.71073f, 0);
  int status = 0;
  LoadSpeciesScatteringData(0, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(LoadedDataStatus(3), 0);
  EXPECT_EQ(SpeciesRecordTable[0].SpeciesCount, 1) << "the species found are stored";
  EXPECT_EQ(SpeciesRecordTable[0].Symbols(1), "c");

  XenFilePath = Path("none.xen");
  SpeciesRecordTable[3].Names(1) = "kept";
  SpeciesRecordTable[3].ScatPower(1) = 5.0f;
  LoadedDataStatus(3) = 1;
  LoadSpeciesScatteringData(3, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(LoadedDataStatus(3), 0);
  EXPECT_EQ(SpeciesRecordTable[3].Names(1), "kept");
  EXPECT_EQ(SpeciesRecordTable[3].ScatPower(1), 0.0f) << "zero-angle powers are cleared first";
}

TEST_F(SpeciesScatteringTest, RefusesCountsAndDataSetsOutsideTheDataModel) {
  std::array<int, kSpeciesTableSize> positions{};
  int status = 0;
  for (int bad_set : {-1, 6}) {
    SetContent({{"c", 6}}, 0.71073f, 0);
    CurrentDataSet = 2;
    ReadSpeciesScatteringData(bad_set, positions, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(CurrentDataSet, 2);
  }
  SetContent({{"c", 6}}, 0.71073f, 0);
  SpeciesCount = kSpeciesTableSize + 1;
  LoadSpeciesScatteringData(1, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(CurrentDataSet, 2);
  EXPECT_EQ(SpeciesRecordTable[1].SpeciesCount, 0);
}

// Counts that got past the readers (two at the end of the int range, as a clamped 49999999999
// gives) are summed without wrapping round to a negative number of atoms.
TEST_F(SpeciesScatteringTest, NonHydrogenCountHoldsToTheIntRange) {
  SetContent({{"c", INT_MAX}, {"h", 10}, {"fe3+", INT_MAX}}, 0.71073f, 0);
  std::array<int, kSpeciesTableSize> positions{};
  int status = 0;
  ReadSpeciesScatteringData(1, positions, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SpeciesRecordTable[1].NonHydrogenCount, INT_MAX);
}

// --- The installation's tables ---

TEST_F(SpeciesScatteringTest, EveryElementOfBothTablesIsRead) {
  const char* symbols[] = {"h",  "he", "li", "be", "b",  "c",  "n",  "o",  "f",  "ne", "na", "mg", "al", "si",
                           "p",  "s",  "cl", "ar", "k",  "ca", "sc", "ti", "v",  "cr", "mn", "fe", "co", "ni",
                           "cu", "zn", "ga", "ge", "as", "se", "br", "kr", "rb", "sr", "y",  "zr", "nb", "mo",
                           "tc", "ru", "rh", "pd", "ag", "cd", "in", "sn", "sb", "te", "i",  "xe", "cs", "ba",
                           "la", "ce", "pr", "nd", "pm", "sm", "eu", "gd", "tb", "dy", "ho", "er", "tm", "yb",
                           "lu", "hf", "ta", "w",  "re", "os", "ir", "pt", "au", "hg", "tl", "pb", "bi", "po",
                           "at", "rn", "fr", "ra", "ac", "th", "pa", "u"};
  for (int z = 1; z <= 92; ++z) {
    float mu = 0, fp = 0, fpp = 0;
    int status = 1;
    AttenuationAtWavelength(symbols[z - 1], 1.0f, mu, status);
    EXPECT_EQ(status, 0) << symbols[z - 1];
    EXPECT_GT(mu, 0.0f) << symbols[z - 1];
    AnomalousTermsAtWavelength(z, 1.0f, fp, fpp, status);
    EXPECT_EQ(status, 0) << z;
    EXPECT_GT(fpp, 0.0f) << z;
  }
  EXPECT_EQ(Listing(), "");
}

TEST_F(SpeciesScatteringTest, InstallationElementFileAndReload) {
  XenFilePath = kFiles + "Ket.xen";
  SetContent({{"C", 24}, {"h", 30}, {"n", 4}, {"o", 8}, {"s", 2}, {"fe3+", 2}, {"cl1-", 6}}, 0.71073f, 0);
  int status = 1;
  LoadSpeciesScatteringData(1, status);
  ASSERT_EQ(status, 0);
  const SpeciesRecord& r = SpeciesRecordTable[1];
  ASSERT_EQ(r.SpeciesCount, 7);
  // File order: neutral elements by Z, then ions by Z.
  const int z[] = {1, 6, 7, 8, 16, 17, 26};
  for (int p = 1; p <= 7; ++p) EXPECT_EQ(r.AtomicNumber(p), z[p - 1]) << p;
  EXPECT_EQ(r.NonHydrogenCount, 46);
  EXPECT_EQ(r.Names(2), "Carbon");
  EXPECT_GT(r.FdoublePrime(7), 0.5f);
  EXPECT_GT(r.MuRho(7), 10.0f);

  // The isomorphous section rereads the species from their symbol codes.
  CurrentDataSet = 1;
  LoadSpeciesRecord();
  SpeciesSymbols.fill("");
  ReloadSpeciesScatteringData(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SpeciesCount, 7);
  EXPECT_EQ(SpeciesSymbols(6), "cl1-");
  EXPECT_EQ(SpeciesAtomicNumber(7), 26);
  EXPECT_EQ(LoadedDataStatus(3), 1);
}

// f' and f'' at Cu K-alpha1 and Mo K-alpha1 (not the averaged wavelengths, so the tables are
// used) against the Cromer-Liberman values of gemmi 0.5.7 ("gemmi fprime -w"). The tables come
// from Henke's measurements, which differ from Cromer-Liberman by a few per cent; uranium is left
// out, being near its M edges at Cu K-alpha where the two differ by more than 1 electron.
TEST_F(SpeciesScatteringTest, AnomalousTermsAgreeWithCromerLiberman) {
  struct Ref {
    int z;
    float lambda, fp, fpp;
  };
  const Ref refs[] = {
      {6, 1.5406f, 0.017847f, 0.0090529f}, {8, 1.5406f, 0.049389f, 0.032236f}, {16, 1.5406f, 0.33306f, 0.55669f},
      {26, 1.5406f, -1.1309f, 3.1974f},    {29, 1.5406f, -1.962f, 0.58883f},   {34, 1.5406f, -0.78834f, 1.1372f},
      {35, 1.5406f, -0.66977f, 1.2805f},   {53, 1.5406f, -0.29825f, 6.8337f},  {78, 1.5406f, -4.4868f, 6.9221f},
      {6, 0.7093f, 0.0031118f, 0.0016045f}, {8, 0.7093f, 0.010832f, 0.006039f}, {16, 0.7093f, 0.12458f, 0.12342f},
      {26, 0.7093f, 0.34909f, 0.84436f},   {29, 0.7093f, 0.32273f, 1.2651f},   {34, 0.7093f, -0.086879f, 2.2258f},
      {35, 0.7093f, -0.28345f, 2.4595f},   {53, 0.7093f, -0.44651f, 1.8102f},  {78, 0.7093f, -1.6008f, 8.3815f},
  };
  for (const Ref& r : refs) {
    float fp = 0, fpp = 0;
    int status = 1;
    AnomalousTermsAtWavelength(r.z, r.lambda, fp, fpp, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(fp, r.fp, 0.15f + 0.06f * std::fabs(r.fp)) << "Z " << r.z << " at " << r.lambda;
    EXPECT_NEAR(fpp, r.fpp, 0.15f + 0.06f * std::fabs(r.fpp)) << "Z " << r.z << " at " << r.lambda;
  }
  // The selenium K edge (12.658 keV) stays sharp: f'' jumps within 0.001 Angstrom. (f' at the
  // edge itself differs between the two theories and is not compared.)
  for (auto [lambda, ref] : {std::pair{0.9800f, 0.49959f}, std::pair{0.9790f, 3.8398f}}) {
    float fp = 0, fpp = 0;
    int status = 1;
    AnomalousTermsAtWavelength(34, lambda, fp, fpp, status);
    EXPECT_NEAR(fpp, ref, 0.15f + 0.06f * ref) << lambda;
  }
}

TEST_F(SpeciesScatteringTest, OtherWavelengthsTakeTheTables) {
  // Mass attenuation of the NIST tables at Cu K-alpha1 (log-log interpolation of cctbx).
  SetContent({{"c", 12}, {"fe3+", 4}}, 1.5406f, 0);
  int status = 1;
  LoadSpeciesScatteringData(0, status);
  EXPECT_EQ(status, 0);
  const SpeciesRecord& r = SpeciesRecordTable[0];
  ASSERT_EQ(r.Symbols(2), "fe3+");
  EXPECT_NEAR(r.MuRho(1), 4.4965f, 0.02f * 4.4965f);
  EXPECT_NEAR(r.MuRho(2), 300.88f, 0.02f * 300.88f) << "an ion takes its element's attenuation";
  EXPECT_NEAR(r.Fprime(2), -1.1309f, 0.2f);
  EXPECT_NEAR(r.FdoublePrime(2), 3.1974f, 0.2f);
  EXPECT_EQ(Listing(), "");
}

TEST_F(SpeciesScatteringTest, MissingOrShortTablesGiveZerosAndAWarning) {
  struct Case {
    std::string mac, f12;
  };
  for (const Case& c : {Case{Path("absent.mac"), Path("absent.f12")},
                        Case{kFixtures + "truncated.mac", kFixtures + "truncated.f12"}}) {
    MacFilePath = c.mac;
    F12FilePath = c.f12;
    SetContent({{"fe3+", 4}}, 1.0f, 0);
    int status = 1;
    LoadSpeciesScatteringData(0, status);
    EXPECT_EQ(status, 0) << "the species itself was found";
    EXPECT_EQ(SpeciesRecordTable[0].MuRho(1), 0.0f);
    EXPECT_EQ(SpeciesRecordTable[0].Fprime(1), 0.0f);
    EXPECT_EQ(SpeciesRecordTable[0].FdoublePrime(1), 0.0f);
  }
  EXPECT_FALSE(std::filesystem::exists(Path("absent.mac"))) << "a missing table is never created";
  EXPECT_FALSE(std::filesystem::exists(Path("absent.f12")));
  const std::string listing = Listing();
  EXPECT_NE(listing.find(" Warning: attenuation table"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" Warning: anomalous-scattering table"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" Warning: no attenuation data for fe3+"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" Warning: no anomalous-scattering data for Z = 26"), std::string::npos) << listing;
}

// Carbon-like Gaussian coefficients in species slot k.
void SetSpecies(int k, int z, int electron_flag) {
  const float a[4] = {2.31f, 1.02f, 1.5886f, 0.865f};
  const float b[4] = {20.8439f, 10.2075f, 0.5687f, 51.6512f};
  for (int i = 1; i <= 4; ++i) {
    SpeciesA(i, k) = a[i - 1];
    SpeciesB(i, k) = b[i - 1];
  }
  SpeciesC(k) = 0.2156f;
  SpeciesAtomicNumber(k) = z;
  SpeciesElectronFlag(k) = electron_flag;
}

TEST(ScatteringFactorTest, GaussianSumAddedOntoConstantInOrder) {
  SetSpecies(3, 6, 0);
  EXPECT_EQ(ScatteringFactorAtS2(3, 0.0f), 0.2156f + 2.31f + 1.02f + 1.5886f + 0.865f);
  const float s2 = 0.25f;
  float f = 0.2156f;
  f = f + 2.31f * std::exp(-20.8439f * s2);
  f = f + 1.02f * std::exp(-10.2075f * s2);
  f = f + 1.5886f * std::exp(-0.5687f * s2);
  f = f + 0.865f * std::exp(-51.6512f * s2);
  EXPECT_EQ(ScatteringFactorAtS2(3, s2), f);
}

TEST(ScatteringFactorTest, MottBetheForElectronFlaggedSpecies) {
  SetSpecies(18, 6, 1);
  const float s2 = 0.1f;
  SpeciesElectronFlag(18) = 0;
  const float fx = ScatteringFactorAtS2(18, s2);
  SpeciesElectronFlag(18) = 1;
  EXPECT_EQ(ScatteringFactorAtS2(18, s2), (6.0f - fx) * 0.023934f / s2);
  // A species whose X-ray factor equals Z scatters no electrons.
  for (int i = 1; i <= 4; ++i) SpeciesA(i, 18) = 0.0f;
  SpeciesC(18) = 6.0f;
  EXPECT_EQ(ScatteringFactorAtS2(18, s2), 0.0f);
}

}  // namespace
}  // namespace ket
