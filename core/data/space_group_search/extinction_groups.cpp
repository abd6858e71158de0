#include "core/data/space_group_search/extinction_groups.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"

namespace ket {

FixedArray<int, kFomWords> EntryLattice;
FixedArray<int, kFomWords> EntrySymbol;
FixedArray<float, kFomWords, 2> ExtinctionLists;
FixedArray<std::string, kFomWords, 2> GroupName;
namespace extinction_groups {
FixedArray<int, kFomWords, 2> GroupNumber;
}
FixedArray<std::string, kFomWords, 2> ElectronLaueText;
FixedArray<int, 9, 8, 200> ExtinctionGroupIndex;
int ExtinctionListOverflow = 0;

namespace {

constexpr int kElectron = 2;
bool Electron() { return RadiationKind == kElectron; }
float Floor(float p) { return Electron() ? p : std::max(0.1f, p); }
float HalfPower(int n) { return static_cast<float>(std::pow(0.5, n)); }

struct GroupRow {
  int number, kind, lattice, symbol;
};

// The 217 extinction groups in number order: kind (crystal-system code, 9 triclinic), lattice
// (1 P, 2 A, 3 B, 4 C, 5 I, 6 F, 7 R) and extinction symbol.
constexpr GroupRow kGroups[kExtinctionGroupCount] = {
    {1, 1, 1, 1}, {2, 1, 1, 17}, {3, 1, 1, 6}, {4, 1, 1, 20}, {5, 1, 1, 8}, {6, 1, 1, 21}, {7, 1, 1, 10},
    {8, 1, 1, 22}, {9, 1, 4, 1}, {10, 1, 4, 10}, {11, 1, 3, 1}, {12, 1, 3, 6}, {13, 1, 5, 1}, {14, 1, 5, 8},
    {15, 2, 1, 2}, {16, 2, 1, 18}, {17, 2, 1, 4}, {18, 2, 1, 23}, {19, 2, 1, 9}, {20, 2, 1, 24}, {21, 2, 1, 11},
    {22, 2, 1, 25}, {23, 2, 4, 2}, {24, 2, 4, 9}, {25, 2, 2, 2}, {26, 2, 2, 11}, {27, 2, 5, 2}, {28, 2, 5, 4},
    {29, 3, 1, 3}, {30, 3, 1, 19}, {31, 3, 1, 5}, {32, 3, 1, 26}, {33, 3, 1, 7}, {34, 3, 1, 27}, {35, 3, 1, 12},
    {36, 3, 1, 28}, {37, 3, 3, 3}, {38, 3, 3, 12}, {39, 3, 2, 3}, {40, 3, 2, 5}, {41, 3, 5, 3}, {42, 3, 5, 7},
    {43, 4, 1, 29}, {44, 4, 1, 32}, {45, 4, 1, 31}, {46, 4, 1, 35}, {47, 4, 1, 30}, {48, 4, 1, 34},
    {49, 4, 1, 33}, {50, 4, 1, 36}, {51, 4, 1, 38}, {52, 4, 1, 40}, {53, 4, 1, 45}, {54, 4, 1, 37},
    {55, 4, 1, 64}, {56, 4, 1, 65}, {57, 4, 1, 66}, {58, 4, 1, 42}, {59, 4, 1, 67}, {60, 4, 1, 68},
    {61, 4, 1, 69}, {62, 4, 1, 44}, {63, 4, 1, 70}, {64, 4, 1, 71}, {65, 4, 1, 72}, {66, 4, 1, 39},
    {67, 4, 1, 55}, {68, 4, 1, 56}, {69, 4, 1, 57}, {70, 4, 1, 46}, {71, 4, 1, 73}, {72, 4, 1, 74},
    {73, 4, 1, 75}, {74, 4, 1, 47}, {75, 4, 1, 76}, {76, 4, 1, 77}, {77, 4, 1, 78}, {78, 4, 1, 48},
    {79, 4, 1, 79}, {80, 4, 1, 80}, {81, 4, 1, 81}, {82, 4, 1, 41}, {83, 4, 1, 58}, {84, 4, 1, 59},
    {85, 4, 1, 60}, {86, 4, 1, 49}, {87, 4, 1, 82}, {88, 4, 1, 83}, {89, 4, 1, 84}, {90, 4, 1, 50},
    {91, 4, 1, 85}, {92, 4, 1, 86}, {93, 4, 1, 87}, {94, 4, 1, 51}, {95, 4, 1, 88}, {96, 4, 1, 89},
    {97, 4, 1, 90}, {98, 4, 1, 43}, {99, 4, 1, 61}, {100, 4, 1, 62}, {101, 4, 1, 63}, {102, 4, 1, 52},
    {103, 4, 1, 91}, {104, 4, 1, 92}, {105, 4, 1, 93}, {106, 4, 1, 53}, {107, 4, 1, 94}, {108, 4, 1, 95},
    {109, 4, 1, 96}, {110, 4, 1, 54}, {111, 4, 1, 97}, {112, 4, 1, 98}, {113, 4, 1, 99}, {114, 4, 4, 29},
    {115, 4, 4, 32}, {116, 4, 4, 102}, {117, 4, 4, 42}, {118, 4, 4, 110}, {119, 4, 4, 41}, {120, 4, 4, 109},
    {121, 4, 4, 50}, {122, 4, 4, 111}, {123, 4, 3, 29}, {124, 4, 3, 31}, {125, 4, 3, 40}, {126, 4, 3, 101},
    {127, 4, 3, 107}, {128, 4, 3, 39}, {129, 4, 3, 56}, {130, 4, 3, 106}, {131, 4, 3, 108}, {132, 4, 2, 29},
    {133, 4, 2, 30}, {134, 4, 2, 38}, {135, 4, 2, 37}, {136, 4, 2, 64}, {137, 4, 2, 100}, {138, 4, 2, 104},
    {139, 4, 2, 103}, {140, 4, 2, 105}, {141, 4, 5, 29}, {142, 4, 5, 102}, {143, 4, 5, 101}, {144, 4, 5, 68},
    {145, 4, 5, 100}, {146, 4, 5, 58}, {147, 4, 5, 46}, {148, 4, 5, 76}, {149, 4, 6, 29}, {150, 4, 6, 120},
    {151, 4, 6, 121}, {152, 4, 6, 122}, {153, 4, 6, 123}, {154, 5, 1, 29}, {155, 5, 1, 31}, {156, 5, 1, 114},
    {157, 5, 1, 147}, {158, 5, 1, 113}, {159, 5, 1, 146}, {160, 5, 1, 145}, {161, 5, 1, 144}, {162, 5, 1, 143},
    {163, 5, 1, 142}, {164, 5, 1, 42}, {165, 5, 1, 141}, {166, 5, 1, 44}, {167, 5, 1, 140}, {168, 5, 1, 43},
    {169, 5, 1, 117}, {170, 5, 1, 139}, {171, 5, 1, 138}, {172, 5, 1, 137}, {173, 5, 1, 53}, {174, 5, 1, 136},
    {175, 5, 1, 54}, {176, 5, 1, 135}, {177, 5, 5, 29}, {178, 5, 5, 113}, {179, 5, 5, 119}, {180, 5, 5, 42},
    {181, 5, 5, 125}, {182, 5, 5, 118}, {183, 5, 5, 124}, {184, 5, 5, 126}, {185, 6, 1, 29}, {186, 6, 1, 127},
    {187, 6, 1, 145}, {188, 6, 1, 42}, {189, 6, 7, 131}, {190, 6, 7, 133}, {191, 6, 7, 132}, {192, 6, 7, 134},
    {193, 8, 7, 148}, {194, 8, 7, 149}, {195, 6, 1, 130}, {196, 6, 1, 129}, {197, 6, 1, 128}, {198, 6, 1, 141},
    {199, 7, 1, 29}, {200, 7, 1, 30}, {201, 7, 1, 114}, {202, 7, 1, 113}, {203, 7, 1, 45}, {204, 7, 1, 154},
    {205, 7, 1, 43}, {206, 7, 1, 63}, {207, 7, 5, 29}, {208, 7, 5, 113}, {209, 7, 5, 119}, {210, 7, 5, 154},
    {211, 7, 5, 153}, {212, 7, 6, 29}, {213, 7, 6, 113}, {214, 7, 6, 152}, {215, 7, 6, 150}, {216, 7, 6, 151},
    {217, 9, 1, 1}};

int GroupIndexOf(int kind, int lattice, int symbol) {
  if (kind < 1 || kind > 9 || lattice < 1 || lattice > 8 || symbol < 1 || symbol > 200) return 0;
  return ExtinctionGroupIndex(kind, lattice, symbol);
}

std::string NameOfEntry(int e) {
  return FitText(sg_tables::LatticeLetters(EntryLattice(e)) + ExtinctionSymbols(EntrySymbol(e)) + " ", 20);
}

}  // namespace

void FillExtinctionGroupIndex() {
  ExtinctionGroupIndex.fill(0);
  for (const GroupRow& g : kGroups) ExtinctionGroupIndex(g.kind, g.lattice, g.symbol) = g.number;
}

void ExtinctionGroupOfNumber(int g, int& kind, int& lattice, int& symbol) {
  kind = lattice = symbol = 0;
  if (g < 1 || g > kExtinctionGroupCount) return;
  kind = kGroups[g - 1].kind;
  lattice = kGroups[g - 1].lattice;
  symbol = kGroups[g - 1].symbol;
}

float PenaliseStrongViolations(int c, int j, float p, float pref) {
  const int d = StrongViolationCount(c, j);
  if (Electron() && d > 4) return 0.0f;
  if (d == 0 && pref > 0.0f) {
    const float t = p - pref;
    p = t > 0.0f ? std::min(p, 0.5f + t) : std::min(p, 0.5f + 0.5f * t);
  } else if (d >= 1) {
    if (Electron()) {
      p = p * HalfPower(d == 1 ? 1 : d + 2);
    } else if (StrongViolationMean(c, j) >= ClassMean(c)) {
      p = p * HalfPower(d <= 3 ? d : d + 1);
    }
  }
  p = Floor(p);
  return std::min(1.0f, p);
}

float ShrinkTowardHalf(int c, int j, float p) {
  const int a = StrongViolationTally(c, j);
  if (a == 0) return p;
  if (a > 4) return Electron() ? 0.0f : std::max(0.1f, p);
  const float k = static_cast<float>(4 - a) * 0.125f;
  p = p < 0.5f ? std::min(0.5f, p * std::exp(k)) : std::max(0.5f, p * std::exp(-k));
  return Floor(p);
}

void CorrectForNestedCondition(float& p1, float p2, int c2, int j2, int c1, int j1) {
  if (!(p1 >= p2 || std::fabs(p1 - p2) < 0.05f)) return;
  const float a = ForbiddenCount(c1, j1);
  const float b = ForbiddenCount(c2, j2);
  int n = static_cast<int>(a - b);
  if (n <= 0) n = 1000;
  const float m = (ForbiddenMean(c1, j1) * a - ForbiddenMean(c2, j2) * b) / static_cast<float>(n);
  if (m < 0.01f && m < AllowedMean(c1, j1)) p1 = p1 - p2 * p2;
  if (!Electron() && p1 < 0.1f) p1 = 0.1f;
}

void ResetGroupNames() {
  for (int e = 1; e <= kFomWords; ++e) GroupName(e, 1) = FitText("/", 20);
}

bool SecondPassNeeded() { return !FinalisesAfter(1) && PseudoTranslationFlag != 0; }

bool FinalisesAfter(int pass) {
  const int last = PseudoTranslationFlag == 0 ? 1 : 2;
  return numsysEle == kfin && pass == last;
}

bool AppendExtinctionEntries(int w0, int pass, int laue_class, const std::vector<ExtinctionCandidate>& entries,
                             bool debug_line) {
  sg_search::FomWordCount = w0;
  const bool electron = Electron();
  const int kind = electron ? CurrentSystemRow : CrystalSystemCode;
  const float exponent = ProbSys(std::clamp(CurrentSystemRow, 1, kMaxCandidateSystems), 7);
  for (const ExtinctionCandidate& c : entries) {
    // The lists hold 999 entries; a determination that would need more keeps what fits.
    if (sg_search::FomWordCount + 1 > 2 * kMaxEntries) {
      if (!ExtinctionListOverflow) {
        UnitWriteLine(OutputUnit, " Too many extinction-group candidates: the list is full, later ones are left out.");
      }
      ExtinctionListOverflow = 1;
      break;
    }
    const int w = sg_search::FomWordCount;
    const int e = (w + 1) / 2;
    sg_search::FomWork(w) = c.fom;
    EntryLattice(e) = c.lattice;
    EntrySymbol(e) = c.symbol;
    sg_search::EntryLaueClass(e) = laue_class;
    sg_search::FomWordCount += 2;
  }
  if (debug_line && DebugOutput > 0) WriteListDirected(OutputUnit, {"mm,xx ", kind, exponent});
  const float v = LaueProbability;
  for (int w = w0; w + 1 < sg_search::FomWordCount; w += 2) {
    float fom = std::max(0.0f, sg_search::FomWork(w));
    if (electron && v > 0.0f) fom = v * static_cast<float>(std::pow(static_cast<double>(fom / v), exponent));
    sg_search::FomWork(w) = fom;
    const int e = (w + 1) / 2;
    sg_search::FomWork(w + 1) = static_cast<float>(100 * e + 10 * kind + 1);
    sg_search::EntryLaueClass(e) = laue_class;
  }
  for (int w = w0; w <= sg_search::FomWordCount && w <= kFomWords; ++w) ExtinctionLists(w, pass) = sg_search::FomWork(w);
  return FinalisesAfter(pass);
}

void NameExtinctionEntries() {
  const bool electron = Electron();
  for (int pass = 1; pass <= PseudoTranslationFlag + 1; ++pass) {
    for (int i = 1; i <= sg_search::FomWordCount - 2; i += 2) {
      const long code = std::lround(ExtinctionLists(i + 1, pass));
      const int e = static_cast<int>(code / 100);
      const int d = static_cast<int>((code - 100 * e) / 10);
      if (e < 1 || e > kFomWords) continue;
      if (!electron) {
        GroupName(e, 1) = NameOfEntry(e);
        extinction_groups::GroupNumber(e, 1) = GroupIndexOf(d, EntryLattice(e), EntrySymbol(e));
      } else {
        const int k = d >= 1 && d <= kMaxCandidateSystems ? static_cast<int>(ProbSys(d, 6)) : 0;
        GroupName(e, pass) = NameOfEntry(e);
        extinction_groups::GroupNumber(e, pass) = GroupIndexOf(k, EntryLattice(e), EntrySymbol(e));
        ElectronLaueText(e, pass) = FitText(LaueClassNames(sg_search::EntryLaueClass(e)) + std::string(8, ' '), 20);
      }
    }
  }
}

void ScoreExtinctionGroups(int level) {
  if (level > 1) PrintExtinctionGroups();
  const int n = sg_search::FomWordCount;
  const int m = n / 2;
  for (int pass = 1; pass <= PseudoTranslationFlag + 1; ++pass) {
    for (int w = 1; w <= n && w <= kFomWords; ++w) sg_search::FomWork(w) = ExtinctionLists(w, pass);
    if (m > 1) {
      // Diminishing-gap exchange sort of the (fom, code) pairs, largest first.
      for (int g = m / 2; g >= 1; g /= 2) {
        bool exchanged = true;
        while (exchanged) {
          exchanged = false;
          for (int t = 0; t <= m - g - 1; ++t) {
            const int a = 2 * t + 1;
            const int b = 2 * (t + g) + 1;
            if (sg_search::FomWork(b) > sg_search::FomWork(a)) {
              std::swap(sg_search::FomWork(a), sg_search::FomWork(b));
              std::swap(sg_search::FomWork(a + 1), sg_search::FomWork(b + 1));
              exchanged = true;
            }
          }
        }
      }
    }
    for (int w = 1; w <= n && w <= kFomWords; ++w) ExtinctionLists(w, pass) = sg_search::FomWork(w);
  }
  NameExtinctionEntries();
  if (level > 0) PrintExtinctionGroups();
}

void PrintExtinctionGroups() {
  if (!Electron()) {
    UnitWriteLine(OutputUnit, " Extinction Group    Fig.Mer");
    for (int i = 1; i <= sg_search::FomWordCount - 2; i += 2) {
      const float fom = ExtinctionLists(i, 1);
      if (fom < 0.0005f) break;
      const int e = static_cast<int>(std::lround(ExtinctionLists(i + 1, 1)) / 100);
      WriteFormatted(OutputUnit, "(2X,A20,F6.3)", {GroupName(e, 1), fom});
    }
    return;
  }
  int count = 0;
  for (int i = 1; i <= sg_search::FomWordCount - 2; i += 2) {
    ++count;
    const int e1 = static_cast<int>(std::lround(ExtinctionLists(i + 1, 1)) / 100);
    const int e2 = static_cast<int>(std::lround(ExtinctionLists(i + 1, 2)) / 100);
    const std::string blank(20, ' ');
    const std::string l1 = e1 >= 1 ? ElectronLaueText(e1, 1) : blank;
    const std::string g1 = e1 >= 1 ? GroupName(e1, 1) : blank;
    if (PseudoTranslationFlag == 0 || e2 == 0) {
      WriteFormatted(OutputUnit, "(I5,3X,A12,3X,A20,F10.3)", {count, l1, g1, ExtinctionLists(i, 1)});
    } else {
      const std::string l2 = e2 >= 1 ? ElectronLaueText(e2, 1) : blank;
      const std::string g2 = e2 >= 1 ? GroupName(e2, 1) : blank;
      WriteFormatted(OutputUnit, "(I5,3X,A12,3X,A20,F10.3,5X,3X,A12,3X,A20,F10.3)",
                     {count, l1, g1, ExtinctionLists(i, 1), l2, g2, ExtinctionLists(i, 2)});
    }
  }
}

namespace {
const StartValue kStartValues[] = {
    EntryLattice,     EntrySymbol,          ExtinctionLists,       GroupName, extinction_groups::GroupNumber,
    ElectronLaueText, ExtinctionGroupIndex, ExtinctionListOverflow};
}  // namespace

void ResetExtinctionGroups() { RestoreStartValues(kStartValues); }

}  // namespace ket
