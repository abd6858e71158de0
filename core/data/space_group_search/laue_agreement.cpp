#include "core/data/space_group_search/laue_agreement.hpp"

#include <cmath>
#include <new>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/text/text.hpp"

namespace ket {

LAUE_AGREEMENT_TABLE LaueAgreementTable;

namespace {

constexpr float kNoEquivalents = -99.99f;

const char* const kClassNames[9] = {"Triclinic   ", "Monoclinic a", "Monoclinic b", "Monoclinic c", "Orthorombic ",
                                    "Tetragonal  ", "Hexagonal   ", "Cubic       ", "Rhomboedric "};

std::vector<int> Candidates(int code) {
  switch (code) {
    case 1:
      return {1, 0};
    case 2:
      return {2, 0};
    case 3:
      return {3, 0};
    case 4:
      return {4, 1, 2, 3, 0};
    case 5:
      return {5, 4, 1, 2, 3, 0};
    case 6:
      return {6, 3, 0};
    case 7:
      return {7, 5, 4, 1, 2, 3, 0};
    default:
      return {};
  }
}

std::vector<std::string> Settings(int class_code, bool first_candidate) {
  switch (class_code) {
    case 0:
      return {"p -1"};
    case 1:
      return {"p 2/m 1 1"};
    case 2:
      return {"p 1 2/m 1"};
    case 3:
      return {"p 1 1 2/m"};
    case 4:
      return {"p m m m"};
    case 5:
      return first_candidate ? std::vector<std::string>{"p 4/m"}
                             : std::vector<std::string>{"p 4/m 1 1", "p 1 4/m 1", "p 1 1 4/m"};
    case 6:
      return {"p 6/m", "p -3"};
    case 7:
      return {"p  m -3"};
    default:
      return {};
  }
}

void SetUpSymbol(const std::string& symbol, int& status) {
  SymmetryData.SpaceGroupSymbol = FitText(symbol, kSpaceGroupSymbolLength);
  SetupSpaceGroup(status);
}

// 4/m about axis a (1), b (2) or c (3), written directly as four rotations.
void SetUpFourFold(int axis) {
  SymmetryData.SpaceGroupSymbol = FitText(axis == 1   ? "p 4/m 1 1"
                                          : axis == 2 ? "p 1 4/m 1"
                                                      : "p 1 1 4/m",
                                          kSpaceGroupSymbolLength);
  SymmetryData.Rotation.fill(0);
  SymmetryData.Translation.fill(0.0f);
  const int p = axis % 3 + 1, q = (axis + 1) % 3 + 1;  // the two axes turned into each other
  for (int k = 1; k <= 4; ++k) SymmetryData.Rotation(k, axis, axis) = 1;
  for (int i : {p, q}) SymmetryData.Rotation(1, i, i) = 1;
  for (int i : {p, q}) SymmetryData.Rotation(2, i, i) = -1;
  SymmetryData.Rotation(3, p, q) = -1;
  SymmetryData.Rotation(3, q, p) = 1;
  SymmetryData.Rotation(4, p, q) = 1;
  SymmetryData.Rotation(4, q, p) = -1;
  SymmetryData.OperatorCount = 4;
  BuildOperatorTables();
}

[[noreturn]] void AllocationFailure(const char* name) {
  WriteListDirected(OutputUnit, {std::string_view(std::string(name) + " Allocation error")});
  FatalStop("");
}

float SettingR(Array<float, 2>& records, std::vector<int>& first_of) {
  int status = 0, task = 1;
  PrepareWorkingReflections(status, task);
  const int n = nrefl;
  for (int i = 1; i <= n; ++i) {
    int mode = 1, shift = 0, code = 0, sign = 0, unchanged = 0, beyond = 0;
    float rho = 0.0f;
    ReduceToUniqueReflection(mode, MillerIndices(1, i), MillerIndices(2, i), MillerIndices(3, i), shift, code, sign,
                             unchanged, rho, beyond);
  }
  const long kk = MaxIndex(2), ll = MaxIndex(3);
  const long row = 2 * ll + 1, plane = (2 * kk + 1) * row;
  const long size = MaxIndex(1) * plane + kk * row + ll;
  std::vector<int> box;
  if (!SearchBoxWithinBudget(4.0 * static_cast<double>(size))) AllocationFailure("ibig");
  try {
    box.assign(static_cast<std::size_t>(std::max(size, 0L)) + 1, 0);
  } catch (const std::bad_alloc&) {
    AllocationFailure("ibig");
  }
  int duplicates = 0;
  first_of.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const long key = MillerIndices(1, i) * plane + MillerIndices(2, i) * row + MillerIndices(3, i);
    if (key < 1 || key > size) continue;  // outside the box of the data: no partner to find
    int& slot = box[static_cast<std::size_t>(key)];
    if (slot == 0) {
      slot = i;
    } else {
      first_of[static_cast<std::size_t>(i)] = slot;
      ++duplicates;
    }
  }
  if (n < 1 || duplicates == 0) return kNoEquivalents;
  records.fill(0.0f);
  for (int i = 1; i <= n; ++i) {
    records(1, i) = std::abs(Fobs(i));
    records(2, i) = SigmaLevel == 0 ? 1.0f : SigmaFobs(i);
    records(3, i) = static_cast<float>(first_of[static_cast<std::size_t>(i)]);
    records(4, i) = static_cast<float>(i);
    records(5, i) = ReflectionS2(i);
  }
  for (int i = 1; i <= n; ++i) {
    const int j = first_of[static_cast<std::size_t>(i)];
    if (j > 0) records(3, j) = static_cast<float>(j);
  }
  return EquivalentGroupR(records, n);
}

}  // namespace

float EquivalentGroupR(Array<float, 2>& records, int n) {
  SortRecordsByKey(std::span<float>(records.data(), static_cast<std::size_t>(records.size())), 0, 1, n, 5, 3);
  float numerator = 0.0f, denominator = 0.0f;
  int groups = 0;
  int i = 1;
  while (i <= n) {
    const long key = std::lround(records(3, i));
    int last = i;
    while (last < n && std::lround(records(3, last + 1)) == key) ++last;
    if (key != 0 && last > i) {
      float sum_w = 0.0f, sum_fw = 0.0f;
      for (int r = i; r <= last; ++r) {
        // A sigma of 0 or less would give an infinite weight: such a member counts once.
        const float sigma = records(2, r);
        const float w = sigma > 0.0f ? 1.0f / (sigma * sigma) : 1.0f;
        sum_w += w;
        sum_fw += std::abs(records(1, r)) * w;
      }
      const float mean = sum_fw / sum_w;
      for (int r = i; r <= last; ++r) {
        numerator += std::abs(std::abs(records(1, r)) - mean);
        denominator += std::abs(records(1, r));
      }
      ++groups;
    }
    i = last + 1;
  }
  float r = (groups > 0 && denominator > 0.0f) ? 100.0f * numerator / denominator : kNoEquivalents;
  if (std::abs(r) < 0.0001f) r = kNoEquivalents;
  return r;
}

std::string LaueAgreementClassName(int code) {
  return code >= 0 && code <= 8 ? std::string(kClassNames[code]) : std::string(12, ' ');
}

void CompareEquivalentRBySystem(std::string& format, int& code, int& status) {
  LaueAgreementTable.Count = 0;
  LaueAgreementTable.R.fill(-999.0f);
  CrystalSystemCode = code;
  if (code == 0) return;
  status = 0;
  SetUpSymbol("p 1", status);
  if (status != 0) return;
  int count = 0;
  ReadReflectionFile(format, count, status, 0);
  if (status < 0) return;
  LoadReflectionsFromWorkFile(count);
  AllocRiflessi(kAllocate);
  Array<float, 2> records;
  std::vector<int> first_of;
  try {
    records.allocate(5, std::max(nrefl, 1));
  } catch (const std::bad_alloc&) {
    AllocationFailure("bigmat");
  }
  const std::vector<int> candidates = Candidates(code);
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const int class_code = candidates[c];
    CrystalSystemCode = class_code;
    const std::vector<std::string> settings = Settings(class_code, c == 0);
    for (std::size_t s = 0; s < settings.size() && s < 3; ++s)
      LaueClassSymbol(static_cast<int>(s) + 1) = FitText(settings[s], kSpaceGroupSymbolLength);
    for (std::size_t s = 0; s < settings.size(); ++s) {
      if (class_code == 5 && c > 0) {
        SetUpFourFold(static_cast<int>(s) + 1);
      } else {
        SetUpSymbol(settings[s], status);
      }
      if (status != 0) {
        UnitWriteLine(OutputUnit, "  " + std::string(kClassNames[class_code]) + " " +
                                      FitText(settings[s], kSpaceGroupSymbolLength).substr(2, 8) +
                                      " Impossible symmetry");
        status = 0;
        continue;
      }
      const float r = SettingR(records, first_of);
      if (LaueAgreementTable.Count < kLaueAgreementEntries) {
        ++LaueAgreementTable.Count;
        LaueAgreementTable.ClassCode(LaueAgreementTable.Count) = class_code;
        LaueAgreementTable.R(LaueAgreementTable.Count) = r;
      }
    }
  }
  SymmetryData.FullOperatorCountReal = 1.0f;
}

namespace {
const StartValue kStartValues[] = {LaueAgreementTable};
}  // namespace

void ResetLaueAgreement() { RestoreStartValues(kStartValues); }

}  // namespace ket
