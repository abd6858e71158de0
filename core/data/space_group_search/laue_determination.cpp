#include "core/data/space_group_search/laue_determination.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/rint.hpp"
#include "core/data/space_group_search/space_group_choice.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/text.hpp"

namespace ket {

int numsys = 0;
FixedArray<int, kMaxSettings> msysord;
int CellCrystalSystemCode = 0;
FixedArray<float, kMaxSettings, 5> RintSys;
FixedArray<std::string, kMaxSettings, 5> LaueChoiceNames;
FixedArray<int, kMaxSettings, 5> LaueNRefl;
FixedArray<std::string, 5> LaueClassShortName;
FixedArray<float, 5> LaueMeanE;

namespace {

constexpr float kNoRint = -99.0f;


long PackedIndex(int h, int k, int l) { return (static_cast<long>(h) + 512) * 1048576L + (k + 512) * 1024L + (l + 512); }

// The store of rows and the index box over the classes of the cell's crystal system.
void PrepareStore(ReflectionStore& store, IndexBox& box) {
  store.allocate(rint_store::kWidth, std::max(nrefl, 1));
  int h = 0, k = 0, l = 0;
  SizeLaueIndexBox(h, k, l);
  AllocateIndexBox(box, h, k, l);
  FillReflectionStore(store);
}

// Settings tested for a cell of crystal-system code c.
void SetSettings(int c) {
  static const std::vector<int> kOrders[8] = {{0}, {0, 1}, {0, 2}, {0, 3}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5},
                                              {0, 3, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 9}};
  const std::vector<int>& order = kOrders[std::clamp(c, 0, 7)];
  numsys = static_cast<int>(order.size());
  for (int w = 1; w <= numsys; ++w) msysord(w) = order[static_cast<std::size_t>(w - 1)];
}

std::string DisplayName(int setting, int q) {
  if (setting >= 5 && setting <= 7) {
    const char axis = setting == 5 ? 'c' : (setting == 6 ? 'a' : 'b');
    const std::string body = q == 1 ? "4/m     (along " : "4/m m m (along ";
    return FitText(" " + body + axis + ")", 20);
  }
  const std::string symbol = LaueClassSymbol(q);
  return FitText("  " + (symbol.size() > 2 ? symbol.substr(2) : std::string()), 20);
}

}  // namespace

void ComputeAtomMomentRatio() {
  double s2 = 0.0, s3 = 0.0;
  for (int i = 1; i <= SpeciesCount; ++i) {
    const double n = SpeciesCellCount(i);
    const double z = SpeciesAtomicNumber(i);
    s2 += n * z * z;
    s3 += n * z * z * z;
  }
  TripletScale = s2 > 0.0 ? static_cast<float>(s3 / std::pow(s2, 1.5)) : 0.0f;
}

void WilsonStatisticsForClass(int& status) {
  ComputeAtomMomentRatio();
  SaveRunParameters();
  int quiet = 1;
  ComputeWilsonPlot(quiet, status);
}

void DetermineLaueClass(int) {
  CrystalSystemFromCell(1, 0);
  const int c = CrystalSystemCode;
  CellCrystalSystemCode = c;
  WriteListingLine(" ");
  ReflectionStore store;
  IndexBox box;
  PrepareStore(store, box);
  const int n_all = nrefl;
  WriteListingLine(" No. of reflections  = " + EditI(n_all, 6));
  WriteListingLine(" Resolution limit    = " + EditF(SearchResolution, 6, 2));
  WriteListingLine(" No. of accepted     = " + EditI(AcceptedReflectionCount, 6));
  for (int r = 1; r <= AcceptedReflectionCount; ++r) {
    for (int q = 1; q <= 5; ++q) store(rint_store::Value(q), r) = store(rint_store::kF, r);
  }
  WriteListingLine(" ");
  WriteListingLine(std::string(22, ' ') + "*** Laue Class Determination ***");
  SetSettings(c);
  numsysEle = numsys;
  if (DebugOutput > 0) {
    std::string text = "  numsys,msysord(1:numsys) " + EditI(numsys, 5);
    for (int w = 1; w <= numsys; ++w) text += EditI(msysord(w), 3);
    WriteListingLine(text);
  }
  RintSys.fill(0.0f);
  for (int w = 1; w <= numsys; ++w) {
    CrystalSystemCode = msysord(w);
    ProbSys(w, 6) = static_cast<float>(msysord(w));
    SetupLaueClassTables();
    // Every setting starts again from all rows, in the order the previous setting left them.
    int n = AcceptedReflectionCount;
    RintOfLaueClasses(store, box, n);
    for (int q = 1; q <= LaueClassCount; ++q) {
      RintSys(w, q) = LaueRint(q);
      LaueNRefl(w, q) = LaueIndependentCount(q);
      LaueChoiceNames(w, q) = FitText(LaueClassSymbol(q), 20);
      if (RintSys(w, q) >= 0.0f) {
        const float sixth = std::pow(static_cast<float>(LaueOpCount(q)), 1.0f / 6.0f);
        ProbSys(w, q) = std::max(0.0f, (0.85f - RintSys(w, q) / 100.0f) * sixth);
      } else {
        RintSys(w, q) = 99.99f;
        ProbSys(w, q) = 0.0f;
      }
    }
  }
  float best = 0.0f, rmax = 0.0f;
  int best_w = 1, best_q = 1;
  for (int w = 1; w <= numsys; ++w) {
    CrystalSystemCode = msysord(w);
    SetupLaueClassTables();
    for (int q = 1; q <= LaueClassCount; ++q) {
      if (ProbSys(w, q) >= best) {
        best = ProbSys(w, q);
        best_w = w;
        best_q = q;
      }
      if (!(msysord(w) == 0 && RintSys(w, q) > 99.0f)) rmax = std::max(rmax, RintSys(w, q));
    }
  }
  if (best <= 0.0f) {
    WriteListDirected(OutputUnit, {"Values of R-int too high! "});
    WriteListDirected(OutputUnit, {"Not possible to determine the Laue Group,"});
    WriteListDirected(OutputUnit, {"only the lower symmetry group will be considered"});
    best = 1.0f;
    best_w = 1;
    best_q = 1;
  }
  for (int w = 1; w <= numsys; ++w) {
    CrystalSystemCode = msysord(w);
    SetupLaueClassTables();
    for (int q = 1; q <= LaueClassCount; ++q) ProbSys(w, q) /= best;
    ProbSys(w, 6) = static_cast<float>(CrystalSystemOfSetting(msysord(w)));
  }
  WriteListDirected(OutputUnit, {""});
  if (DebugOutput > 0) WriteListingLine(" y =1/6= " + EditF(1.0 / 6.0, 6, 3) + "  Rapp=no.op.sym/no.op.sym.tric");
  WriteListingLine("  Group  " + std::string(11, ' ') + "N.Refl.     Rint.     Prob.");
  for (int w = 1; w <= numsys; ++w) {
    CrystalSystemCode = msysord(w);
    SetupLaueClassTables();
    for (int q = 1; q <= LaueClassCount; ++q) {
      LaueChoiceNames(w, q) = DisplayName(msysord(w), q);
      const std::string rint = RintSys(w, q) < 99.0f ? EditF(RintSys(w, q), 6, 2) : "   -- ";
      WriteListingLine(LaueChoiceNames(w, q) + EditI(LaueNRefl(w, q), 6) + "    " + rint + EditF(ProbSys(w, q), 10, 2));
    }
  }
  WriteListDirected(OutputUnit, {""});
  WriteListDirected(OutputUnit, {""});
  int chosen_row = -1, chosen_class = -1;
  ChooseLaueCandidate(numsys, msysord, LaueChoiceNames, ProbSys, chosen_row, chosen_class);
  int sel_w = 0, sel_q = 0;
  if (chosen_row > 0) {
    sel_w = chosen_row;
    sel_q = chosen_class;
  } else if (rmax <= 16.0f) {
    sel_w = best_w;
    sel_q = best_q;
  }
  if (sel_w > 0) {
    if (sel_w != 1) {
      for (int j = 1; j <= 7; ++j) ProbSys(1, j) = ProbSys(sel_w, j);
    }
    numsysEle = 1;
    const float kept = ProbSys(1, sel_q);
    for (int q = 1; q <= 5; ++q) ProbSys(1, q) = q == sel_q ? kept : 0.0f;
    CrystalSystemCode = static_cast<int>(ProbSys(1, 6));
  }
  store.deallocate();
  box.deallocate();
}

void DetermineLaueClassFromE(int) {
  const bool electron = RadiationKind == 2;
  CrystalSystemFromCell(1, 0);
  for (int q = 1; q <= LaueClassCount; ++q) {
    const std::string& s = LaueClassSymbol(q);
    LaueClassShortName(q) = FitText(s.size() > 4 ? s.substr(4, 7) : std::string(), 16);
  }
  WriteListingLine(" ");
  ReflectionStore store;
  IndexBox box;
  PrepareStore(store, box);
  const int n = AcceptedReflectionCount;
  for (int q = 1; q <= LaueClassCount; ++q) {
    SetupLaueClassGroup(q);
    int status = 0;
    WilsonStatisticsForClass(status);
    if (SearchWilsonPlotFailed(status)) return;
    // The Wilson statistics leave |E| in a working list that they rebuild for the class's group
    // (equivalents merged, order changed): each row of the store finds its E through its indices
    // or those of an equivalent.
    std::unordered_map<long, float> e_of;
    for (int i = 1; i <= nrefl; ++i) {
      const int h = MillerIndices(1, i), k = MillerIndices(2, i), l = MillerIndices(3, i);
      for (int op = 1; op <= SymmetryData.OperatorCount; ++op) {
        int image[3];
        for (int j = 1; j <= 3; ++j) {
          image[j - 1] = h * SymmetryData.Rotation(op, 1, j) + k * SymmetryData.Rotation(op, 2, j) +
                         l * SymmetryData.Rotation(op, 3, j);
        }
        e_of.emplace(PackedIndex(image[0], image[1], image[2]), Eobs(i));
        e_of.emplace(PackedIndex(-image[0], -image[1], -image[2]), Eobs(i));
      }
    }
    double sum_e = 0.0;
    for (int i = 1; i <= n; ++i) {
      const auto it = e_of.find(PackedIndex(static_cast<int>(store(rint_store::kH, i)),
                                            static_cast<int>(store(rint_store::kK, i)),
                                            static_cast<int>(store(rint_store::kL, i))));
      const double e = it == e_of.end() ? 0.0 : it->second;
      store(rint_store::Value(q), i) = e * e;
      sum_e += std::fabs(e);
    }
    LaueMeanE(q) = n > 0 ? static_cast<float>(sum_e / n) : 0.0f;
  }
  if (CrystalSystemCode <= (electron ? 2 : 4)) {
    for (int q = 1; q <= LaueClassCount; ++q) LaueClassProb(q) = 1.0f;
    store.deallocate();
    box.deallocate();
    return;
  }
  WriteListingLine(" ");
  WriteListingLine(std::string(22, ' ') + "*** Laue Class Determination ***");
  int rows = n;
  RintOfLaueClasses(store, box, rows);
  bool not_enough = false;
  for (int q = 1; q <= LaueClassCount; ++q) {
    if (LaueRint(q) >= 0.0f) {
      LaueClassProb(q) = std::max(0.0f, 1.0f - 0.03f * LaueRint(q));
    } else if (!electron) {
      for (int p = 1; p <= LaueClassCount; ++p) LaueClassProb(p) = 1.0f;
      not_enough = true;
      break;
    }
  }
  if (not_enough) {
    WriteListingLine(" not enought data, the probability of the Laue group will not be considered  ");
    store.deallocate();
    box.deallocate();
    return;
  }
  float pmax = 0.0f;
  int b = 0;
  for (int q = 2; q <= LaueClassCount; ++q) {
    if (LaueClassProb(q) >= pmax) {
      pmax = LaueClassProb(q);
      b = q;
    }
  }
  if (pmax <= 0.0f) {
    if (!electron) {
      for (int q = 1; q <= LaueClassCount; ++q) LaueClassProb(q) = 1.0f;
    }
    WriteListDirected(OutputUnit, {"Values of R-int too high! "});
    WriteListDirected(OutputUnit, {"Not possible to determine the Laue Group,"});
    WriteListDirected(OutputUnit, {"only the lower symmetry group will be considered"});
  } else {
    auto damp = [](float& lower, float higher) {
      const float r = lower > 0.0f ? higher / lower : 1.0f;
      if (lower == 0.0f || r > 0.9f) lower = higher >= 0.85f ? 0.0f : lower * lower;
      return r;
    };
    const float p1 = LaueClassProb(1);
    const float r = p1 > 0.0f ? LaueClassProb(b) / p1 : 0.0f;
    WriteListDirected(OutputUnit, {"jj,ProbL(1),ProbL(jj),rappr", b, LaueClassProb(1), LaueClassProb(b), r});
    damp(LaueClassProb(1), LaueClassProb(b));
    WriteListDirected(OutputUnit, {" 2 jj,ProbL(1),ProbL(jj),rappr", b, LaueClassProb(1), LaueClassProb(b), r});
    if (CrystalSystemCode == 6 && b == 5) {
      const float r6 = damp(LaueClassProb(4), LaueClassProb(5));
      WriteListDirected(OutputUnit, {" msys=6 jj=5 jj,ProbL(1:6),rappr", b, LaueClassProb(1), LaueClassProb(2),
                                     LaueClassProb(3), LaueClassProb(4), LaueClassProb(5), 0.0f, r6});
    }
  }
  WriteListDirected(OutputUnit, {""});
  WriteListDirected(OutputUnit, {""});
  const std::string dash = FitText("  -", 16);
  std::string names = std::string(18, ' ');
  std::string independent = " N.Rif.indep.", singles = " N.R.senza eq.", means = "  < E  >   ", rints = "  R-int%   ",
              probs = "  ProbL  ";
  auto right14 = [](const std::string& s) { return std::string(std::max<std::size_t>(0, 14 - std::min<std::size_t>(14, s.size())), ' ') + s.substr(0, 14); };
  independent = right14(independent);
  singles = right14(singles);
  means = right14(means);
  rints = right14(rints) + "    ";
  probs = right14(probs) + "    ";
  for (int q = 1; q <= LaueClassCount; ++q) {
    names += "  " + LaueClassShortName(q).substr(0, 8);
    independent += EditI(LaueIndependentCount(q), 10);
    singles += EditI(LaueSingleCount(q), 10);
    means += EditF(LaueMeanE(q), 10, 2);
    const std::string rint_text = LaueRint(q) > 0.0f ? FitText(EditF(LaueRint(q), 6, 2), 16) : dash;
    const std::string prob_text = LaueClassProb(q) > 0.0f ? FitText(EditF(LaueClassProb(q), 6, 2), 16) : dash;
    rints += rint_text.substr(0, 10);
    probs += prob_text.substr(0, 10);
  }
  WriteListingLine(names);
  WriteListDirected(OutputUnit, {""});
  WriteListingLine(independent);
  WriteListingLine(singles);
  WriteListingLine(means);
  WriteListingLine(rints);
  WriteListingLine(probs);
  store.deallocate();
  box.deallocate();
}

namespace {
const StartValue kStartValues[] = {numsys,          msysord,   CellCrystalSystemCode, RintSys,
                                   LaueChoiceNames, LaueNRefl, LaueClassShortName,    LaueMeanE};
}  // namespace

void ResetLaueDetermination() { RestoreStartValues(kStartValues); }

}  // namespace ket
