#include "core/data/reflections/best_equivalents.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

int EquivalentListCount = 0;
int EquivalentListMaxLength = 0;
Array<float, 3> EquivalentMeasurements;
Array<int> EquivalentCounts;
Array<int> EquivalentReflectionNumbers;
int BestEquivalentsSwitch = 0;
Array<float> ScaledObservedAmplitudes;

namespace {

struct EquivalentRecord {
  int h = 0, k = 0, l = 0;
  std::vector<float> values;  // amplitude, sigma, amplitude, sigma, ...
};

// Reads the records of the scratch file (N in 5 columns, h k l in 4 each, then 15-column reals);
// a record that does not read ends the list.
std::vector<EquivalentRecord> ReadScratchRecords() {
  std::vector<EquivalentRecord> records;
  UnitRewind(kEquivalentsScratchUnit);
  std::string line;
  while (UnitReadLine(kEquivalentsScratchUnit, line) == 0) {
    int n = 0;
    EquivalentRecord rec;
    if (ReadFormatted("(I5,3I4)", line, {&n, &rec.h, &rec.k, &rec.l}) != 0 || n < 1) break;
    rec.values.assign(static_cast<std::size_t>(2 * n), 0.0f);
    bool ok = true;
    for (int v = 0; v < 2 * n && ok; ++v) {
      const std::size_t at = 17 + 15 * static_cast<std::size_t>(v);
      ok = at + 15 <= line.size() &&
           ReadFormatted("(F15.4)", std::string_view(line).substr(at, 15), {&rec.values[static_cast<std::size_t>(v)]}) == 0;
    }
    if (!ok) break;
    records.push_back(std::move(rec));
  }
  return records;
}

void AllocationFailure(const char* name) {
  UnitWriteLine(OutputUnit, std::string(" ") + name + " Allocation error");
  FatalStop(std::string(name) + " Allocation error");
}

float Sum(const Array<float>& v, int n) {
  float s = 0.0f;
  for (int i = 1; i <= n; ++i) s += v(i);
  return s;
}

// sum |s x - Fc| / sum (s x), with s = sum Fc / sum x over 1..n.
float ScaledR(const Array<float>& x, int n, float& s) {
  const float sum_x = Sum(x, n);
  s = sum_x != 0.0f ? Sum(ModelFcalc, n) / sum_x : 0.0f;
  float num = 0.0f;
  float den = 0.0f;
  for (int i = 1; i <= n; ++i) {
    num += std::fabs(s * x(i) - ModelFcalc(i));
    den += s * x(i);
  }
  return den != 0.0f ? num / den : 0.0f;
}

}  // namespace

void ReleaseEquivalentMeasurements() {
  EquivalentMeasurements.deallocate();
  EquivalentCounts.deallocate();
  EquivalentReflectionNumbers.deallocate();
}

void LoadEquivalentMeasurements(int delete_file) {
  if (EquivalentListCount == 0 || !UnitIsOpen(kEquivalentsScratchUnit)) return;
  const std::vector<EquivalentRecord> records = ReadScratchRecords();
  EquivalentListCount = static_cast<int>(records.size());
  EquivalentListMaxLength = 0;
  for (const EquivalentRecord& r : records)
    EquivalentListMaxLength = std::max(EquivalentListMaxLength, static_cast<int>(r.values.size() / 2));

  ReleaseEquivalentMeasurements();
  try {
    EquivalentMeasurements.allocate(2, std::max(EquivalentListMaxLength, 1), std::max(EquivalentListCount, 1));
    EquivalentCounts.allocate(std::max(EquivalentListCount, 1));
    EquivalentReflectionNumbers.allocate(std::max(EquivalentListCount, 1));
  } catch (const std::bad_alloc&) {
    AllocationFailure("EquivalentMeasurements");
  }

  // Working-list number of every index within the limits of the data.
  const int hm = std::max(MaxIndex(1), 0), km = std::max(MaxIndex(2), 0), lm = std::max(MaxIndex(3), 0);
  Array<int, 3> numbers;
  try {
    numbers.allocate(Bounds{-hm, hm}, Bounds{-km, km}, Bounds{-lm, lm});
  } catch (const std::bad_alloc&) {
    AllocationFailure("Isr");
  }
  auto inside = [&](int h, int k, int l) { return std::abs(h) <= hm && std::abs(k) <= km && std::abs(l) <= lm; };
  for (int i = 1; i <= nrefl; ++i) {
    const int h = MillerIndices(1, i), k = MillerIndices(2, i), l = MillerIndices(3, i);
    if (inside(h, k, l)) numbers(h, k, l) = i;
  }
  const float scale = ElectronScaleFactor;
  for (int m = 1; m <= EquivalentListCount; ++m) {
    const EquivalentRecord& r = records[static_cast<std::size_t>(m - 1)];
    const int n = static_cast<int>(r.values.size() / 2);
    EquivalentReflectionNumbers(m) = inside(r.h, r.k, r.l) ? numbers(r.h, r.k, r.l) : 0;
    EquivalentCounts(m) = n;
    for (int j = 1; j <= n; ++j) {
      EquivalentMeasurements(1, j, m) = r.values[static_cast<std::size_t>(2 * j - 2)] * scale;
      EquivalentMeasurements(2, j, m) = r.values[static_cast<std::size_t>(2 * j - 1)] * scale;
    }
  }
  if (delete_file != 0) UnitClose(kEquivalentsScratchUnit, true);
}

void ChooseBestEquivalents(int n, float& r, float& scale) {
  if (EquivalentListCount == 0 || !EquivalentCounts.allocated()) return;
  n = std::min(n, RiflessiCapacity());
  const float r_previous = 100.0f * r;
  for (int i = 1; i <= n; ++i) MapAmplitude(i) = Fobs(i);
  float k = 0.0f;
  const float r_classic = 100.0f * ScaledR(MapAmplitude, n, k);
  if (ScaledObservedAmplitudes.size() < std::max(n, 1)) {
    ScaledObservedAmplitudes.deallocate();
    ScaledObservedAmplitudes.allocate(std::max(n, 1));
  }
  for (int i = 1; i <= n; ++i) {
    MapAmplitude(i) *= k;
    ScaledObservedAmplitudes(i) = MapAmplitude(i);
  }
  int used = 0;
  for (int m = 1; m <= EquivalentListCount; ++m) {
    const int i = EquivalentReflectionNumbers(m);
    if (i == 0 || i > n) continue;
    ++used;
    int best = 1;
    float best_distance = std::fabs(ModelFcalc(i) - k * EquivalentMeasurements(1, 1, m));
    for (int j = 2; j <= EquivalentCounts(m); ++j) {
      const float distance = std::fabs(ModelFcalc(i) - k * EquivalentMeasurements(1, j, m));
      if (distance < best_distance) {
        best_distance = distance;
        best = j;
      }
    }
    MapAmplitude(i) = k * EquivalentMeasurements(1, best, m);
    SigmaFobs(i) = k * EquivalentMeasurements(2, best, m);
  }
  float s1 = 0.0f;
  float s2 = 0.0f;
  const float r_best = ScaledR(MapAmplitude, n, s1);
  const float r_check = 100.0f * ScaledR(ScaledObservedAmplitudes, n, s2);
  r = r_best;
  scale = s1;
  if (PrintLevel > 0) {
    // The check value goes onto the next line by format reversion.
    WriteFormatted(6, "(A,I5,3(F6.2,4X))",
                   {" N, R precedente, classico, migliore ", used, r_previous, r_classic, 100.0f * r_best, r_check});
  }
}

namespace {
const StartValue kStartValues[] = {EquivalentListCount,     EquivalentListMaxLength,     EquivalentMeasurements,
                                   EquivalentCounts,        EquivalentReflectionNumbers, BestEquivalentsSwitch,
                                   ScaledObservedAmplitudes};
}  // namespace

void ResetBestEquivalents() { RestoreStartValues(kStartValues); }

}  // namespace ket
