#include "core/files/model_structure_factors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/files/files_uncalled.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket {
namespace {

const std::string kReferenceDir = std::string(KET_SOURCE_DIR) + "/tests/data/structure_files/structure_factors/";

// Carbon's four Gaussians and constant.
constexpr float kA[4] = {2.31f, 1.02f, 1.5886f, 0.865f};
constexpr float kB[4] = {20.8439f, 10.2075f, 0.5687f, 51.6512f};
constexpr float kC = 0.2156f;

double CarbonFactor(double s2) {
  double f = kC;
  for (int i = 0; i < 4; ++i) f += kA[i] * std::exp(-kB[i] * s2);
  return f;
}

class ModelStructureFactorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadedDataStatus(2) = 0;
    SpeciesCount = 1;
    for (int i = 1; i <= 4; ++i) {
      SpeciesA(i, 1) = kA[i - 1];
      SpeciesB(i, 1) = kB[i - 1];
    }
    SpeciesC(1) = kC;
  }

  static void Group(const std::string& symbol) {
    ASSERT_EQ(test::SetUpGroupInCell(symbol, {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f}, KET_FILES_DIR "/Ket.spg"), 0)
        << symbol;
  }

  static ATOM_TYPE Atom(float x, float y, float z, float b = 0.0f, int species = 1) {
    ATOM_TYPE atom;
    atom.xyz[0] = x;
    atom.xyz[1] = y;
    atom.xyz[2] = z;
    atom.biso = b;
    atom.spcode = species * 10000;
    return atom;
  }

  static AtomArray Atoms(const std::vector<ATOM_TYPE>& list) {
    AtomArray atoms(static_cast<long>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) atoms(static_cast<long>(i + 1)) = list[i];
    return atoms;
  }

  // Records of h k l with s2 from an orthogonal 10 x 11 x 12 cell.
  static ReflectionRecordList Records(const std::vector<std::array<int, 3>>& hkl) {
    ReflectionRecordList records(static_cast<long>(hkl.size()));
    for (std::size_t i = 0; i < hkl.size(); ++i) {
      ReflectionRecord& r = records(static_cast<long>(i + 1));
      r.h = hkl[i][0];
      r.k = hkl[i][1];
      r.l = hkl[i][2];
      r.s2 = static_cast<float>((r.h * r.h / 100.0 + r.k * r.k / 121.0 + r.l * r.l / 144.0) / 4.0);
    }
    return records;
  }
};

const std::vector<std::array<int, 3>> kIndices = {{0, 0, 1},  {1, 0, 0}, {1, 2, 3}, {2, -1, 0},
                                                  {3, 1, -2}, {5, 4, 1}, {-7, 0, 2}};

// One atom, or an atom with its image through the centre, has a structure factor in closed form:
// F = N m_c f exp(-B s2) cos(2 pi h.x) with N the terms that reach it, and the phase 0 or 180
// by its sign. Every summation that may see the case must give it.
TEST_F(ModelStructureFactorsTest, SingleAtomsAndCentrosymmetricPairsInClosedForm) {
  struct Case {
    const char* symbol;
    std::vector<ATOM_TYPE> atoms;
    float x[3];    // the position whose cosine the closed form takes
    double terms;  // operator terms times lattice points
  };
  const std::vector<Case> cases = {
      {"p 1", {Atom(0.0f, 0.0f, 0.0f)}, {0.0f, 0.0f, 0.0f}, 1.0},
      {"p -1", {Atom(0.0f, 0.0f, 0.0f)}, {0.0f, 0.0f, 0.0f}, 2.0},
      {"p -1", {Atom(0.5f, 0.0f, 0.0f)}, {0.5f, 0.0f, 0.0f}, 2.0},
      {"p -1", {Atom(0.13f, 0.27f, 0.41f, 3.5f)}, {0.13f, 0.27f, 0.41f}, 2.0},
      // The pair written out in P 1 is the same structure as its one atom in P -1.
      {"p 1", {Atom(0.13f, 0.27f, 0.41f, 3.5f), Atom(-0.13f, -0.27f, -0.41f, 3.5f)}, {0.13f, 0.27f, 0.41f}, 2.0},
      // C-centring: two operators at each of two lattice points.
      {"c 1 2 1", {Atom(0.0f, 0.0f, 0.0f)}, {0.0f, 0.0f, 0.0f}, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " atoms " + std::to_string(c.atoms.size()));
    Group(c.symbol);
    const AtomArray atoms = Atoms(c.atoms);
    ReflectionRecordList shortcut = Records(kIndices);
    ReflectionRecordList general = Records(kIndices);
    StructureFactorsOverSymmetry(shortcut, atoms);
    StructureFactorsIsotropic(general, atoms);
    for (long i = 1; i <= shortcut.size(); ++i) {
      const ReflectionRecord& r = general(i);
      SCOPED_TRACE(std::to_string(r.h) + " " + std::to_string(r.k) + " " + std::to_string(r.l));
      const double hx = r.h * double(c.x[0]) + r.k * double(c.x[1]) + r.l * double(c.x[2]);
      const double F = c.terms * CarbonFactor(r.s2) * std::exp(-double(c.atoms[0].biso) * r.s2) *
                       std::cos(2.0 * std::numbers::pi * hx);
      EXPECT_NEAR(r.fCalc, std::abs(F), 2e-5 * std::abs(F) + 1e-4);
      EXPECT_EQ(r.phase, F < 0.0 ? 180 : 0);
      EXPECT_NEAR(shortcut(i).fCalc, r.fCalc, 2e-5 * r.fCalc + 1e-4);
      EXPECT_EQ(shortcut(i).phase, r.phase);
    }
  }
}

// An atom off the origin in P 1: |F| = f and the phase is 360 h.x rounded to whole degrees,
// folded into 0..359 (a computed -180 and 180 both become 180).
TEST_F(ModelStructureFactorsTest, AcentricPhaseIsTheRoundedPathDifference) {
  Group("p 1");
  struct Case {
    std::array<int, 3> hkl;
    float x;
    int phase;
  };
  const std::vector<Case> cases = {
      {{1, 0, 0}, 0.1f, 36},    {{1, 0, 0}, 0.099f, 36},       {{1, 0, 0}, 0.25f, 90},
      {{1, 0, 0}, -0.25f, 270}, {{1, 0, 0}, 0.5f, 180},        {{1, 0, 0}, -0.5f, 180},
      {{3, 0, 0}, 0.3f, 324},   {{1, 0, 0}, 0.9986f, 360 - 1}, {{1, 0, 0}, 0.0012f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " h " + std::to_string(c.hkl[0]));
    ReflectionRecordList records = Records({c.hkl});
    StructureFactorsOverSymmetry(records, Atoms({Atom(c.x, 0.0f, 0.0f)}));
    EXPECT_NEAR(records(1).fCalc, CarbonFactor(records(1).s2), 1e-4);
    EXPECT_EQ(records(1).phase, c.phase);
  }
}

// The anisotropic summation takes beta only where beta11 is positive; then
// T = exp(-(h^2 b11 + k^2 b22 + l^2 b33 + 2hk b12 + 2hl b13 + 2kl b23)) replaces exp(-B s2).
TEST_F(ModelStructureFactorsTest, AnisotropicFactorOnlyWhereBeta11IsPositive) {
  Group("p 1");
  ATOM_TYPE aniso = Atom(0.0f, 0.0f, 0.0f, 50.0f);
  const float beta[6] = {0.004f, 0.003f, 0.002f, 0.0005f, -0.0004f, 0.0003f};
  std::copy(beta, beta + 6, aniso.aniso);
  ATOM_TYPE flat = aniso;  // beta11 zero: its B counts, the other betas do not
  flat.aniso[0] = 0.0f;

  ReflectionRecordList records = Records(kIndices);
  ModelStructureFactors(records, Atoms({aniso}), true);
  ReflectionRecordList flatRecords = Records(kIndices);
  ModelStructureFactors(flatRecords, Atoms({flat}), true);
  ReflectionRecordList isotropic = Records(kIndices);
  ModelStructureFactors(isotropic, Atoms({flat}));
  for (long i = 1; i <= records.size(); ++i) {
    const ReflectionRecord& r = records(i);
    const double h = r.h, k = r.k, l = r.l;
    const double q = h * h * beta[0] + k * k * beta[1] + l * l * beta[2] + 2 * h * k * beta[3] + 2 * h * l * beta[4] +
                     2 * k * l * beta[5];
    const double F = CarbonFactor(r.s2) * std::exp(-q);
    EXPECT_NEAR(r.fCalc, F, 2e-5 * F) << h << " " << k << " " << l;
    EXPECT_EQ(flatRecords(i).fCalc, isotropic(i).fCalc);
    EXPECT_NEAR(isotropic(i).fCalc, CarbonFactor(r.s2) * std::exp(-50.0 * r.s2), 1e-4);
  }
}

// Atoms without a species, or with one the table does not hold (a peak's), take no part, and the
// caller's atoms stay as they were; with no atom left every amplitude and phase is 0.
TEST_F(ModelStructureFactorsTest, AtomsWithoutSpeciesAreLeftOut) {
  Group("p 1 21 1");
  ATOM_TYPE unassigned = Atom(0.31f, 0.12f, 0.77f);
  unassigned.spcode = 0;
  const ATOM_TYPE peak = Atom(0.6f, 0.3f, 0.2f, 0.0f, 19);
  const AtomArray mixed = Atoms({Atom(0.1f, 0.2f, 0.3f, 2.0f), unassigned, Atom(0.4f, 0.05f, 0.6f, 4.0f), peak});
  const AtomArray before = mixed;
  ReflectionRecordList records = Records(kIndices);
  ModelStructureFactors(records, mixed);
  ReflectionRecordList expected = Records(kIndices);
  ModelStructureFactors(expected, Atoms({mixed(1), mixed(3)}));
  for (long i = 1; i <= records.size(); ++i) {
    EXPECT_EQ(records(i).fCalc, expected(i).fCalc);
    EXPECT_EQ(records(i).phase, expected(i).phase);
  }
  for (long n = 1; n <= mixed.size(); ++n) EXPECT_EQ(mixed(n), before(n));

  const AtomArray none = Atoms({unassigned, unassigned});
  for (long i = 1; i <= records.size(); ++i) records(i).phase = 77;
  ModelStructureFactors(records, none);
  for (long i = 1; i <= records.size(); ++i) {
    EXPECT_EQ(records(i).fCalc, 0.0f);
    EXPECT_EQ(records(i).phase, 0);
  }
  EXPECT_EQ(none(1).spcode, 0);
}

// Records copy the working list's indices, multiplicity, s2, Fobs and both phases; earlier
// contents of a list of the same size do not survive, and an empty working list leaves none.
TEST_F(ModelStructureFactorsTest, RecordsFromTheWorkingList) {
  nreflDim = 2;
  AllocRiflessi(1);
  nrefl = 2;
  const int hkl[2][3] = {{1, -2, 3}, {0, 4, 0}};
  for (int i = 1; i <= 2; ++i) {
    for (int c = 1; c <= 3; ++c) MillerIndices(c, i) = hkl[i - 1][c - 1];
    Multiplicity(i) = 2 * i;
    ReflectionS2(i) = 0.01f * static_cast<float>(i);
    Fobs(i) = 10.0f * static_cast<float>(i);
    Phase(i) = 360 / i;
    ReferencePhase(i) = 45 * i;
  }
  ReflectionRecordList records(2);
  records(1).fCalc = 99.0f;
  records(2).twoTheta = 12.0f;
  ReflectionsToRecords(records);
  ASSERT_EQ(ReflectionRecordCount(records), 2);
  for (int i = 1; i <= 2; ++i) {
    const ReflectionRecord& r = records(i);
    EXPECT_EQ(r.h, hkl[i - 1][0]);
    EXPECT_EQ(r.k, hkl[i - 1][1]);
    EXPECT_EQ(r.l, hkl[i - 1][2]);
    EXPECT_EQ(r.multiplicity, 2 * i);
    EXPECT_EQ(r.s2, ReflectionS2(i));
    EXPECT_EQ(r.fObs, Fobs(i));
    EXPECT_EQ(r.phase, 360 / i);
    EXPECT_EQ(r.phaseRef, 45 * i);
    EXPECT_EQ(r.fCalc, 0.0f);
    EXPECT_EQ(r.twoTheta, 0.0f);
  }

  // The working list's structure factors: the summation on its records, or, with no atom that
  // has a species, the records as the list gave them.
  Group("p 1");
  const AtomArray atoms = Atoms({Atom(0.1f, 0.2f, 0.3f, 2.0f)});
  WorkingListStructureFactors(records, &atoms);
  ReflectionRecordList expected = records;
  StructureFactorsOverSymmetry(expected, atoms);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_GT(records(i).fCalc, 0.0f);
    EXPECT_EQ(records(i).fCalc, expected(i).fCalc);
    EXPECT_EQ(records(i).phase, expected(i).phase);
  }
  ATOM_TYPE unassigned = atoms(1);
  unassigned.spcode = 0;
  const AtomArray none = Atoms({unassigned});
  WorkingListStructureFactors(records, &none);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(records(i).fCalc, 0.0f);
    EXPECT_EQ(records(i).phase, 360 / i);
  }

  nrefl = 0;
  ReflectionsToRecords(records);
  EXPECT_EQ(ReflectionRecordCount(records), 0);
  EXPECT_EQ(ReflectionRecordCount(ReflectionRecordList()), 0);
}

// The reference: species Gaussians and h k l s2 |F| phase, as make_structure_factor_reference.py
// writes them.
struct Reference {
  std::vector<std::string> species;
  ReflectionRecordList records;
  std::vector<double> amplitude;
  std::vector<double> phase;
};

Reference ReadReference(const std::string& path) {
  Reference ref;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    int count = 0;
    words >> key;
    if (key == "species" && words >> count) {
      SpeciesCount = count;
      for (int j = 1; j <= count && std::getline(file, line); ++j) {
        std::istringstream w(line);
        std::string element;
        w >> element;
        ref.species.push_back(element);
        for (int i = 1; i <= 4; ++i) w >> SpeciesA(i, j);
        for (int i = 1; i <= 4; ++i) w >> SpeciesB(i, j);
        w >> SpeciesC(j);
      }
    } else if (key == "reflections" && words >> count) {
      ref.records = ReflectionRecordList(count);
      for (int i = 1; i <= count && std::getline(file, line); ++i) {
        std::istringstream w(line);
        ReflectionRecord& r = ref.records(i);
        double F = 0.0, phi = 0.0;
        w >> r.h >> r.k >> r.l >> r.s2 >> F >> phi;
        ref.amplitude.push_back(F);
        ref.phase.push_back(phi);
      }
    }
  }
  return ref;
}

int SpeciesOf(const Reference& ref, const std::string& element) {
  for (std::size_t j = 0; j < ref.species.size(); ++j)
    if (ref.species[j] == element) return static_cast<int>(j + 1);
  return 0;
}

// Single precision against the double-precision direct summation: amplitudes within a few units
// of the float rounding of the largest terms, phases the reference rounded to whole degrees (the
// neighbouring degree only where the amplitude error may turn the phase across a half degree).
void ExpectAgreement(const Reference& ref, const ReflectionRecordList& records, double scale) {
  ASSERT_EQ(records.size(), static_cast<long>(ref.amplitude.size()));
  for (long i = 1; i <= records.size(); ++i) {
    const ReflectionRecord& r = records(i);
    SCOPED_TRACE(std::to_string(r.h) + " " + std::to_string(r.k) + " " + std::to_string(r.l));
    const double F = ref.amplitude[static_cast<std::size_t>(i - 1)];
    const double tolerance = 1e-6 * scale + 2e-6 * F;
    EXPECT_NEAR(r.fCalc, F, tolerance);
    // Degrees from the reference phase to the whole degree found, on the circle; the rounding
    // allows half a degree, the float sums as much as their amplitude error turns the phase.
    const double found = r.phase - ref.phase[static_cast<std::size_t>(i - 1)];
    const double distance = std::abs(std::remainder(found, 360.0));
    const double slack = F > 0.0 ? tolerance / F * 180.0 / std::numbers::pi : 180.0;
    EXPECT_LE(distance, 0.5 + 0.001 + slack) << r.phase << " reference " << ref.phase[static_cast<std::size_t>(i - 1)];
  }
}

// Sum over the atoms of f(0) m_c occ for the whole cell: the size of the largest term a float
// sum of the structure carries, which sets the scale of its rounding.
double CellScatteringPower(const AtomArray& atoms) {
  double total = 0.0;
  for (long n = 1; n <= atoms.size(); ++n) {
    const int s = atoms(n).spcode / 10000;
    double f0 = SpeciesC(s);
    for (int i = 1; i <= 4; ++i) f0 += SpeciesA(i, s);
    total += f0 * atoms(n).occ;
  }
  return total * SymmetryData.LatticeMultiplicity * (1 + SymmetryData.Centrosymmetric) * SymmetryData.OperatorCount;
}

// Sucrose in its own group, and its atoms in a centred centrosymmetric group, where the shortcut
// sums cosines over half the operators and the lattice points scale them.
TEST_F(ModelStructureFactorsTest, SucroseAgreesWithTheDirectSummationOfCctbx) {
  const test::PublishedModel model =
      test::ReadPublishedModelFile(std::string(KET_SOURCE_DIR) + "/tests/data/published_models/sucrose_p21.txt");
  ASSERT_EQ(model.atoms.size(), 45);
  const std::pair<const char*, const char*> cases[] = {{"sucrose_reference.txt", "p 1 21 1"},
                                                       {"sucrose_c2c_reference.txt", "c 1 2/c 1"}};
  for (const auto& [file, symbol] : cases) {
    SCOPED_TRACE(symbol);
    Reference ref = ReadReference(kReferenceDir + file);
    Group(symbol);
    AtomArray atoms = model.atoms;
    for (long n = 1; n <= atoms.size(); ++n) {
      const std::size_t k = static_cast<std::size_t>(n - 1);
      atoms(n).biso = static_cast<float>(8.0 * std::numbers::pi * std::numbers::pi * model.uiso[k]);
      atoms(n).spcode = 10000 * SpeciesOf(ref, model.elements[k]);
      ASSERT_GT(atoms(n).spcode, 0) << model.elements[k];
    }
    ModelStructureFactors(ref.records, atoms);
    ExpectAgreement(ref, ref.records, CellScatteringPower(atoms));
  }
}

TEST_F(ModelStructureFactorsTest, ProteinAgreesWithTheDirectSummationOfCctbx) {
  Reference ref = ReadReference(kReferenceDir + "1sar_reference.txt");
  std::ifstream file(kReferenceDir + "1sar_atoms.txt");
  std::string line;
  std::vector<ATOM_TYPE> list;
  while (std::getline(file, line)) {
    std::istringstream w(line);
    std::string element;
    ATOM_TYPE atom;
    if (!(w >> element >> atom.xyz[0] >> atom.xyz[1] >> atom.xyz[2] >> atom.biso >> atom.occ)) continue;
    atom.spcode = 10000 * SpeciesOf(ref, element);
    ASSERT_GT(atom.spcode, 0) << element;
    list.push_back(atom);
  }
  ASSERT_GT(list.size(), 1000u);
  Group("p 21 21 21");
  const AtomArray atoms = Atoms(list);
  ModelStructureFactors(ref.records, atoms);
  ExpectAgreement(ref, ref.records, CellScatteringPower(atoms));
}

}  // namespace
}  // namespace ket
