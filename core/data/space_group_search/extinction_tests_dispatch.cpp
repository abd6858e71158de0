#include "core/data/space_group_search/extinction_tests_dispatch.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/data/space_group_search/absence_listing.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/extinction_tests_common.hpp"
#include "core/data/space_group_search/extinction_tests_cubic.hpp"
#include "core/data/space_group_search/extinction_tests_hexagonal.hpp"
#include "core/data/space_group_search/extinction_tests_monoclinic.hpp"
#include "core/data/space_group_search/extinction_tests_orthorhombic.hpp"
#include "core/data/space_group_search/extinction_tests_tetragonal.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

ClassConditionTable<float> PseudoTranslationFactor;
FixedArray<int, kPseudoTranslationTypes> PseudoTranslationAllowed;
int PseudoTranslationCount = 0;
FixedArray<int, kPseudoTranslationTypes> PseudoTranslationType;
FixedArray<float, kPseudoTranslationTypes> PseudoTranslationStrength;
FixedArray<float, kPseudoTranslationTypes> PseudoTranslationRatio;

namespace {

struct Cell {
  int c, j;
};

// Cells of PseudoTranslationFactor that each pseudo-translation type affects.
std::vector<Cell> CellsOfType(int type) {
  switch (type) {
    case 2: return {{5, 1}, {6, 1}, {8, 1}, {11, 1}, {13, 1}, {3, 1}};
    case 3: return {{4, 1}, {6, 2}, {8, 1}, {11, 1}, {12, 1}, {2, 1}};
    case 4: return {{9, 1}, {10, 1}, {11, 1}, {12, 1}, {5, 2}, {4, 2}, {1, 1}};
    case 5:
      return {{4, 4}, {5, 4}, {6, 4}, {7, 4}, {9, 1}, {10, 1}, {12, 1}, {13, 1}, {1, 1}, {2, 1}, {3, 1}, {8, 1}};
    case 6: return {{4, 1}, {5, 1}, {6, 4}, {7, 1}, {12, 1}};
    case 7: return {{4, 2}, {5, 4}, {6, 1}, {7, 3}, {8, 1}, {10, 4}, {1, 1}, {2, 1}};
    case 8: return {{4, 4}, {5, 2}, {6, 2}, {7, 2}, {8, 1}, {10, 4}};
    case 13: return {{9, 2}};
    case 17: return {{10, 3}, {7, 7}};
    case 18: return {{10, 3}, {7, 6}};
    case 28: return {{1, 2}, {2, 2}, {3, 2}};
    case 29: case 70: return {{6, 4}};
    case 30: case 69: return {{5, 4}, {3, 1}, {1, 1}};
    case 31: return {{4, 4}, {2, 1}, {1, 1}};
    case 35: return {{4, 1}, {2, 1}};
    case 36: return {{4, 2}, {1, 1}};
    case 37: return {{5, 2}, {1, 1}};
    case 38: return {{5, 1}, {3, 1}};
    case 39: return {{6, 1}, {3, 1}};
    case 40: return {{6, 2}, {2, 1}};
    case 71: return {{7, 5}, {4, 4}, {5, 4}, {6, 4}, {4, 3}, {10, 4}};
    case 73: return {{1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {6, 4}, {7, 5}, {10, 4}, {12, 4}, {13, 4}};
    default: return {};
  }
}

void WarnAbsentSubsets() {
  const int classes[6] = {3, 2, 1, 4, 5, 6};
  const char* names[6] = {"  h 0 0", "  0 k 0", "  0 0 l", "  0 k l", "  h 0 l", "  h k 0"};
  bool any = false;
  for (int c : classes) any = any || SubsetCount(c) == 0;
  if (!any) return;
  auto block = [&](int unit, const std::string& first) {
    UnitWriteLine(unit, first);
    for (int i = 0; i < 6; ++i) {
      if (SubsetCount(classes[i]) == 0) UnitWriteLine(unit, names[i]);
    }
    UnitWriteLine(unit, " The probabilities of the symmetry operators");
    UnitWriteLine(unit, " related will be put equal to 0.5");
  };
  block(OutputUnit, " Warning; subset(s) of reflection absent: ");
  if (GuiSessionState > 0) block(SpgReportUnit, " Warning; subset(s) of reflection absent:");
}

void CorrectForPseudoTranslation() {
  int saved = 0;
  SaveStateBlock(2, saved);
  PseudoTranslationAllowed.fill(0);
  for (int t : {2, 3, 4, 5, 6, 7, 8, 13, 17, 18, 28, 29, 30, 31, 35, 36, 37, 38, 39, 40, 69, 70, 71, 72, 73, 74}) {
    PseudoTranslationAllowed(t) = 1;
  }
  PseudoTranslationFactor.fill(1.0f);
  CoverageThreshold = 0.16f;
  if (PseudoTranslationCount <= 0) {
    PseudoTranslationFlag = 0;
    return;
  }
  std::vector<int> order(kPseudoTranslationTypes);
  for (int k = 1; k <= kPseudoTranslationTypes; ++k) order[static_cast<std::size_t>(k - 1)] = k;
  SortCompanionDescending(std::span<const float>(PseudoTranslationStrength.data(), kPseudoTranslationTypes), order,
                          kPseudoTranslationTypes);
  int flag = 0;
  int applied = 0;
  for (int m = 1; m <= std::min(PseudoTranslationCount, kPseudoTranslationTypes) && applied < 2; ++m) {
    const int k = order[static_cast<std::size_t>(m - 1)];
    const int t = PseudoTranslationType(k);
    const float s = PseudoTranslationStrength(k);
    if (t > 0 && t <= kPseudoTranslationTypes && PseudoTranslationAllowed(t) == 1 && s > 0.4f &&
        PseudoTranslationRatio(k) > 1.2f) {
      flag = 1;
      ++applied;
      const double f = 1.0 - static_cast<double>(s);
      ApplyPseudoTranslationCorrection(t, static_cast<float>(f * f));
    }
  }
  PseudoTranslationFlag = flag;
}

void TestExtinctionsRhombohedral(int LaueOrdinal) {
  const bool el = ElectronData();
  float w = el ? AbsenceRatio(11, 1) : std::clamp(ForbiddenRatio(11, 1), 0.1f, 0.9f);
  if (w >= 0.6f) {
    if (AllowedRatio(11, 1) > 3.5f * w) w = 0.5f;
    if (AllowedRatio(11, 1) > 4.0f * w) w = 0.4f;
  }
  const float q1 = PenaliseStrongViolations(11, 1, ShrinkTowardHalf(11, 1, 1.0f - w), 0.0f);
  const float q2 = PenaliseStrongViolations(10, 1, 1.0f - AbsenceRatio(10, 1), 0.0f);
  auto build = [&](int) {
    const float v = LaueProbability;
    const float plain = el ? v * (1.0f - q1) * (1.0f - q2)
                           : v * std::max(0.1f, 1.0f - q1) * std::max(0.1f, 1.0f - q2);
    return std::vector<ExtinctionCandidate>{{7, 148, plain}, {7, 149, v * q1 * q2}};
  };
  // Laue class " -3" or " -3 m 1" of LaueClassNames.
  RunExtinctionTest(LaueOrdinal + 2, 0, true, build);
}

}  // namespace

void ApplyPseudoTranslationCorrection(int type, float factor) {
  PseudoTranslationFlag = 0;
  const std::vector<Cell> cells = CellsOfType(type);
  for (const Cell& cell : cells) PseudoTranslationFactor(cell.c, cell.j) *= factor;
  if (!cells.empty()) PseudoTranslationFlag = 1;
}

void TestAbsentSubsets(int LaueOrdinal) {
  if (CrystalSystemCode <= 4) WarnAbsentSubsets();
  ListLaueClasses(LaueOrdinal, OutputUnit);
  if (GuiSessionState > 0) ListLaueClasses(LaueOrdinal, SpgReportUnit);
  UnitWriteLine(OutputUnit, " ");
  UnitWriteLine(OutputUnit, " ");
  FillExtinctionGroupIndex();
  if (PseudoTranslationFlag == 1) CorrectForPseudoTranslation();
  // Tested from the highest code down, reading the code again after each test.
  if (CrystalSystemCode == 8) TestExtinctionsRhombohedral(LaueOrdinal);
  if (CrystalSystemCode == 7) TestExtinctionsCubic(LaueOrdinal);
  if (CrystalSystemCode == 6) TestExtinctionsHexagonal(LaueOrdinal);
  if (CrystalSystemCode == 5) TestExtinctionsTetragonal(LaueOrdinal);
  if (CrystalSystemCode == 4) TestExtinctionsOrthorhombic();
  if (CrystalSystemCode == 3) TestExtinctionsMonoclinicC();
  if (CrystalSystemCode == 2) TestExtinctionsMonoclinicB();
  if (CrystalSystemCode == 1) TestExtinctionsMonoclinicA();
  if (CrystalSystemCode == 0) {
    CrystalSystemCode = 9;
    // The one entry is counted like any appended entry (next free word 3): with a count of 1 the
    // space-group choice would find no candidate and no triclinic group could ever be chosen.
    sg_search::FomWordCount = 3;
    sg_search::EntryLaueClass(1) = 12;
    EntryLattice(1) = 1;
    EntrySymbol(1) = 155;
    std::string name = sg_tables::LatticeLetters(1) + ExtinctionSymbols(29);
    name.resize(20, ' ');
    GroupName(1, 1) = name;
    ExtinctionLists(1, 1) = 1.0f;
    ExtinctionLists(2, 1) = 101.0f;
    extinction_groups::GroupNumber(1, 1) = ExtinctionGroupIndex(9, 1, 1);
  }
}

namespace {
const StartValue kStartValues[] = {PseudoTranslationFactor, PseudoTranslationAllowed,  PseudoTranslationCount,
                                   PseudoTranslationType,   PseudoTranslationStrength, PseudoTranslationRatio};
}  // namespace

void ResetPseudoTranslationTests() { RestoreStartValues(kStartValues); }

}  // namespace ket
