#include "core/crystal/species_scattering.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

std::string XenFilePath = "Ket.xen";
std::string MacFilePath = "Ket.mac";
std::string F12FilePath = "Ket.f12";

namespace {

constexpr float kMissingF1 = -9999.0f;

// The first four characters of a symbol, blank-padded, as the files and the tables compare them.
std::string Symbol4(std::string_view symbol) {
  return FitText(symbol, kSpeciesSymbolLength);
}

// Numbers after the leading word of an entry line.
struct EntryNumbers {
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> integers{};
  std::string rest;  // the text after the word
};

EntryNumbers NumbersAfterWord(const std::string& line) {
  EntryNumbers e;
  std::string text = line;
  std::string word;
  int rest_length = 0;
  int word_length = 0;
  TakeFirstWord(text, rest_length, word, word_length);
  e.rest = text;
  int count = 0;
  int request = 0;
  ReadNumbersFromText(text, e.reals, e.integers, count, request);
  return e;
}

// Reads the next line of an entry; an early end of file gives an empty line.
std::string NextLine(int unit) {
  std::string line;
  if (UnitReadLine(unit, line) != iostat::kOk) line.clear();
  return line;
}

void SkipLines(int unit, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (UnitReadLine(unit, line) != iostat::kOk) return;
  }
}

// a1 b1 a2 b2 a3 b3 from one line, a4 b4 c from the next.
void GaussianSet(const EntryNumbers& first, const EntryNumbers& second, FixedArray<float, 4>& a,
                 FixedArray<float, 4>& b, float& c) {
  for (int i = 1; i <= 3; ++i) {
    a(i) = first.reals[2 * (i - 1)];
    b(i) = first.reals[2 * (i - 1) + 1];
  }
  a(4) = second.reals[0];
  b(4) = second.reals[1];
  c = second.reals[2];
}

// A free-format ("list-directed") reader: numbers separated by blanks or commas over any number of
// lines; every list starts on a new line, so the rest of the line that ends a list is dropped.
class FreeFormatReader {
 public:
  explicit FreeFormatReader(int unit) : unit_(unit) {}

  // Reads count numbers; false at the end of the file or on a word that is no number.
  bool ReadList(int count, std::vector<float>& values) {
    values.clear();
    std::string line;
    while (static_cast<int>(values.size()) < count) {
      if (UnitReadLine(unit_, line) != iostat::kOk) return false;
      std::size_t pos = 0;
      while (static_cast<int>(values.size()) < count) {
        pos = line.find_first_not_of(" ,\t\r", pos);
        if (pos == std::string::npos) break;
        std::size_t end = line.find_first_of(" ,\t\r", pos);
        if (end == std::string::npos) end = line.size();
        float v = 0.0f;
        const auto [ptr, ec] = std::from_chars(line.data() + pos, line.data() + end, v);
        if (ec != std::errc() || ptr != line.data() + end) return false;
        values.push_back(v);
        pos = end;
      }
    }
    return true;
  }

 private:
  int unit_;
};

void TableWarning(std::string_view text) { UnitWriteLine(OutputUnit, std::string(" Warning: ") + std::string(text)); }

// Opens an installation table read-only: a missing table must never be created as an empty file
// in the installation. A missing file is reported as "<what> <path> not found; <consequence>".
bool OpenTable(std::string_view path, std::string_view what, std::string_view consequence, int& unit) {
  unit = UnitNewNumber();
  UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  if (UnitOpen(unit, path, how) == iostat::kOk) return true;
  TableWarning(std::string(what) + " " + std::string(path) + " not found; " + std::string(consequence));
  return false;
}

// ln(y) or y against ln(E) by the monotone cubic; false outside the tabulated range.
bool InterpolateAt(const std::vector<float>& lnE, const std::vector<float>& y, float at, float& value) {
  const float unset = std::numeric_limits<float>::quiet_NaN();
  float v = unset;
  MonotoneCubicValue(static_cast<int>(lnE.size()), lnE, y, at, v);
  if (std::isnan(v)) return false;
  value = v;
  return true;
}

// The attenuation record of Ket.mac labelled label (trimmed, lower case); false when none.
bool FindAttenuationRecord(int unit, std::string_view label, std::vector<float>& energies,
                           std::vector<float>& mu_rho) {
  FreeFormatReader reader(unit);
  std::vector<float> scratch;
  std::string line;
  for (int record = 1; record <= kAttenuationRecords; ++record) {
    if (UnitReadLine(unit, line) != iostat::kOk) return false;
    std::string record_label = LowerCaseCopy(line.substr(0, std::min<std::size_t>(line.size(), 5)));
    record_label.erase(record_label.find_last_not_of(' ') + 1);
    if (!reader.ReadList(1, scratch) || !reader.ReadList(1, scratch) ||
        !reader.ReadList(kAttenuationPoints, energies) || !reader.ReadList(kAttenuationPoints, mu_rho) ||
        !reader.ReadList(kAttenuationPoints, scratch)) {
      return false;
    }
    if (record_label == label) return true;
  }
  return false;
}

// Tabulated anomalous terms or the attenuation of species k of the record at another wavelength.
void TermsAtOtherWavelength(SpeciesRecord& record, int p, float wavelength) {
  int status = 0;
  AttenuationAtWavelength(record.Symbols(p), wavelength, record.MuRho(p), status);
  AnomalousTermsAtWavelength(record.AtomicNumber(p), wavelength, record.Fprime(p), record.FdoublePrime(p), status);
}

}  // namespace

void MonotoneCubicValue(int n, std::span<const float> x, std::span<const float> y, float X, float& value) {
  if (n < 2) return;
  if (X == x[n - 1]) {
    value = y[n - 1];
    return;
  }
  // x(i) and y(i) with i from 1, as the formulas index them.
  auto xi = [&](int i) { return x[i - 1]; };
  auto yi = [&](int i) { return y[i - 1]; };
  int i = 0;
  for (int k = 1; k <= n - 1; ++k) {
    if (X == xi(k)) {
      value = yi(k);
      return;
    }
    if (xi(k) < X && X < xi(k + 1)) {
      i = k;
      break;
    }
  }
  if (i == 0) return;

  std::vector<float> h(n), s(n), d(n + 1);
  for (int k = 1; k <= n - 1; ++k) {
    h[k] = xi(k + 1) - xi(k);
    s[k] = (yi(k + 1) - yi(k)) / h[k];
  }
  if (n == 2) {
    d[1] = s[1];
    d[2] = s[1];
  } else {
    // Three-point end slopes. An end slope against a flat end interval (product 0) is set to 0 as
    // well: otherwise the curve rises above (or dips below) the flat interval's level.
    d[1] = ((2.0f * h[1] + h[2]) * s[1] - h[1] * s[2]) / (h[1] + h[2]);
    if (d[1] * s[1] <= 0.0f) {
      d[1] = 0.0f;
    } else if (s[1] * s[2] < 0.0f && std::fabs(d[1]) > std::fabs(3.0f * s[1])) {
      d[1] = 3.0f * s[1];
    }
    d[n] = ((2.0f * h[n - 1] + h[n - 2]) * s[n - 1] - h[n - 1] * s[n - 2]) / (h[n - 1] + h[n - 2]);
    if (d[n] * s[n - 1] <= 0.0f) {
      d[n] = 0.0f;
    } else if (s[n - 2] * s[n - 1] < 0.0f && std::fabs(d[n]) > std::fabs(3.0f * s[n - 1])) {
      d[n] = 3.0f * s[n - 1];
    }
    for (int k = 2; k <= n - 1; ++k) {
      if (s[k - 1] * s[k] <= 0.0f) {
        d[k] = 0.0f;
      } else {
        const float w1 = 2.0f * h[k] + h[k - 1];
        const float w2 = h[k] + 2.0f * h[k - 1];
        d[k] = (w1 + w2) / (w1 / s[k - 1] + w2 / s[k]);
      }
    }
  }
  const float c2 = (3.0f * s[i] - 2.0f * d[i] - d[i + 1]) / h[i];
  const float c3 = (d[i] - 2.0f * s[i] + d[i + 1]) / (h[i] * h[i]);
  const float t = X - xi(i);
  value = yi(i) + t * (d[i] + t * (c2 + t * c3));
}

void AttenuationAtWavelength(std::string_view symbol, float wavelength, float& mu_rho, int& status) {
  mu_rho = 0.0f;
  status = -1;
  int unit = 0;
  if (!OpenTable(MacFilePath, "attenuation table", "mu/rho set to 0", unit)) return;
  std::string label = LowerCaseCopy(symbol);
  label.erase(label.find_last_not_of(' ') + 1);
  std::vector<float> energies, mu;
  bool found = FindAttenuationRecord(unit, label, energies, mu);
  if (!found) {
    // An ion (fe3+) takes the attenuation of its element (fe).
    const std::size_t letters = label.find_first_not_of("abcdefghijklmnopqrstuvwxyz");
    if (letters != std::string::npos && letters > 0) {
      UnitRewind(unit);
      found = FindAttenuationRecord(unit, label.substr(0, letters), energies, mu);
    }
  }
  UnitClose(unit);
  if (!found) {
    TableWarning("no attenuation data for " + label + "; mu/rho set to 0");
    return;
  }
  std::vector<float> lnE(kAttenuationPoints), lnMu(kAttenuationPoints);
  for (int k = 0; k < kAttenuationPoints; ++k) {
    lnE[k] = std::log(energies[k]);
    lnMu[k] = std::log(mu[k]);
    // Logarithms need positive values, the interpolation increasing energies.
    if (!(energies[k] > 0.0f && mu[k] > 0.0f) || (k > 0 && !(lnE[k] > lnE[k - 1]))) found = false;
  }
  if (!found) {
    TableWarning("unusable attenuation record for " + label + "; mu/rho set to 0");
    return;
  }
  float ln_value = 0.0f;
  if (!InterpolateAt(lnE, lnMu, std::log(kHcKeVAngstrom / wavelength / 1000.0f), ln_value)) {
    TableWarning("wavelength outside the attenuation table for " + label + "; mu/rho set to 0");
    return;
  }
  mu_rho = std::exp(ln_value);
  status = 0;
}

void AnomalousTermsAtWavelength(int z, float wavelength, float& fprime, float& fdoubleprime, int& status) {
  fprime = 0.0f;
  fdoubleprime = 0.0f;
  status = -1;
  int unit = 0;
  if (!OpenTable(F12FilePath, "anomalous-scattering table", "f' and f'' set to 0", unit)) return;
  FreeFormatReader reader(unit);
  std::vector<float> head, energies, f1, f2;
  bool found = false;
  for (int record = 1; record <= kAnomalousRecords && record <= z; ++record) {
    if (!reader.ReadList(1, head) || !reader.ReadList(kAnomalousPoints, energies) ||
        !reader.ReadList(kAnomalousPoints, f1) || !reader.ReadList(kAnomalousPoints, f2)) {
      break;
    }
    found = record == z;
  }
  UnitClose(unit);
  std::vector<float> lnE, f1_used, f2_used;
  if (found) {
    for (int k = 0; k < kAnomalousPoints; ++k) {
      if (energies[k] == 0.0f || f1[k] == kMissingF1) continue;
      const float ln_energy = std::log(energies[k]);
      // The interpolation needs increasing energies; a point out of order is dropped.
      if (!lnE.empty() && ln_energy <= lnE.back()) continue;
      lnE.push_back(ln_energy);
      f1_used.push_back(f1[k]);
      f2_used.push_back(f2[k]);
    }
  }
  const float at = std::log(kHcKeVAngstrom / wavelength * 1000.0f);
  float f1_value = 0.0f;
  float f2_value = 0.0f;
  if (!found || !InterpolateAt(lnE, f1_used, at, f1_value) || !InterpolateAt(lnE, f2_used, at, f2_value)) {
    TableWarning("no anomalous-scattering data for Z = " + std::to_string(z) +
                 " at this wavelength; f' and f'' set to 0");
    return;
  }
  fprime = f1_value - static_cast<float>(z);
  fdoubleprime = f2_value;
  status = 0;
}

void ReadSpeciesScatteringData(int dataset, std::span<int> positions, int& status) {
  // Restored or typed-in values outside the data model are refused before anything changes.
  if (!ValidSpeciesSlot(dataset) || SpeciesCount < 0 || SpeciesCount > kSpeciesTableSize) {
    status = -1;
    return;
  }
  const int n = SpeciesCount;
  for (int m = 1; m <= n; ++m) ToLowerCase(SpeciesSymbols(m), kSpeciesSymbolLength);
  CurrentDataSet = dataset;
  SpeciesRecord& record = SpeciesRecordTable[dataset];
  record.ElectronFlag.fill(0);
  record.ScatPower.fill(0.0f);
  for (int m = 1; m <= n && m <= static_cast<int>(positions.size()); ++m) positions[m - 1] = 0;

  int iostat = 0;
  const int unit = UnitNewNumber();
  if (OpenInputFile(unit, XenFilePath, iostat) != 0) {
    status = -1;
    return;
  }
  std::string line;
  int entry_lines = 0;
  int header_lines = 0;
  int header_status = 0;
  ReadHeaderNumberAndLength(unit, line, entry_lines, header_lines, &header_status);
  if (header_status != 0 || entry_lines < 9) {
    UnitClose(unit);
    status = -1;
    return;
  }
  SkipLines(unit, header_lines);

  const int model = RadiationKind;
  const int code = RadiationCodeOfWavelength(SpeciesWavelength);
  std::array<bool, kSpeciesTableSize + 1> taken{};
  int found = 0;
  while (found < n && UnitReadLine(unit, line) == iostat::kOk) {
    std::string text = line;
    std::string word;
    int rest_length = 0;
    int word_length = 0;
    TakeFirstWord(text, rest_length, word, word_length);
    const std::string key = Symbol4(word);
    int m = 0;
    for (int k = 1; k <= n; ++k) {
      if (!taken[k] && Symbol4(SpeciesSymbols(k)) == key) {
        m = k;
        break;
      }
    }
    if (m == 0) {
      SkipLines(unit, entry_lines - 1);
      continue;
    }
    taken[m] = true;
    const int p = ++found;
    if (m <= static_cast<int>(positions.size())) positions[m - 1] = p;
    const EntryNumbers head = NumbersAfterWord(line);
    record.Symbols(p) = Symbol4(SpeciesSymbols(m));
    record.Symbols(p).erase(record.Symbols(p).find_last_not_of(' ') + 1);
    record.CellCount(p) = SpeciesCellCount(m);
    record.AtomicNumber(p) = head.integers[0];
    record.Mass(p) = head.reals[1];
    record.Radius(p) = head.reals[2];
    record.SecondRadius(p) = head.reals[3];
    record.ScatPower(p) = static_cast<float>(head.integers[0]);
    record.ElectronFlag(p) = 0;

    std::array<EntryNumbers, 9> e;  // e[k]: line k + 1 of the entry; e[0] unused here
    for (int k = 1; k < 8; ++k) e[k] = NumbersAfterWord(NextLine(unit));
    FixedArray<float, 4> a, b;
    float c = 0.0f;
    float fp = 0.0f, fpp = 0.0f, mu = 0.0f;
    if (model == 1) {
      c = e[7].reals[0];
      record.ScatPower(p) = c;
    } else if (model == 2) {
      FixedArray<float, 4> a2, b2;
      float c2 = 0.0f;
      GaussianSet(e[5], e[6], a2, b2, c2);
      float size = std::fabs(c2);
      for (int i = 1; i <= 4; ++i) size += std::fabs(a2(i)) + std::fabs(b2(i));
      if (size < 0.1f) {
        GaussianSet(e[1], e[2], a, b, c);
        record.ElectronFlag(p) = 1;
      } else {
        a = a2;
        b = b2;
        c = c2;
      }
    } else {
      GaussianSet(e[1], e[2], a, b, c);
      const EntryNumbers& terms = code == 2 ? e[4] : e[3];
      fp = terms.reals[0];
      fpp = terms.reals[1];
      mu = terms.reals[2];
    }
    for (int i = 1; i <= 4; ++i) {
      record.A(i, p) = a(i);
      record.B(i, p) = b(i);
    }
    record.C(p) = c;
    record.Fprime(p) = fp;
    record.FdoublePrime(p) = fpp;
    record.MuRho(p) = mu;
    if (model == 0 && code == 3) TermsAtOtherWavelength(record, p, SpeciesWavelength);

    std::string name_line = NextLine(unit);
    TakeFirstWord(name_line, rest_length, word, word_length);
    std::string name = name_line.substr(0, std::min<std::size_t>(name_line.size(), kSpeciesNameLength));
    name.erase(name.find_last_not_of(' ') + 1);
    record.Names(p) = name;
    SkipLines(unit, entry_lines - 9);
  }
  UnitClose(unit);
  status = found < n ? -1 : 0;

  record.SpeciesCount = found;
  record.Wavelength = SpeciesWavelength;
  record.RadiationModel = model;
  // Summed wide: the counts come from the user, and no sum of them may wrap around.
  long heavy = 0;
  for (int p = 1; p <= found; ++p) {
    if (record.AtomicNumber(p) > 1) heavy += record.CellCount(p);
  }
  record.NonHydrogenCount = static_cast<int>(std::clamp<long>(heavy, INT_MIN, INT_MAX));
}

void FinishSpeciesRecord() {
  if (!ValidSpeciesSlot(CurrentDataSet)) return;
  SpeciesRecord& record = SpeciesRecordTable[CurrentDataSet];
  const int n = std::clamp(record.SpeciesCount, 0, kSpeciesTableSize);

  if (record.RadiationModel == 1 || record.RadiationModel == 2) {
    std::array<float, kSpeciesTableSize> keys{};
    std::array<int, kSpeciesTableSize> order{};
    for (int k = 1; k <= n; ++k) {
      keys[k - 1] = record.RadiationModel == 1 ? record.C(k) : record.ScatPower(k);
      order[k - 1] = k;
    }
    ShellSortRealsWithCompanion(0, keys, 1, n, order);
    const SpeciesRecord old = record;
    for (int k = 1; k <= n; ++k) {
      const int from = order[k - 1];
      record.AtomicNumber(k) = old.AtomicNumber(from);
      record.CellCount(k) = old.CellCount(from);
      record.ElectronFlag(k) = old.ElectronFlag(from);
      for (int i = 1; i <= 4; ++i) {
        record.A(i, k) = old.A(i, from);
        record.B(i, k) = old.B(i, from);
      }
      record.C(k) = old.C(from);
      record.ScatPower(k) = old.ScatPower(from);
      record.Fprime(k) = old.Fprime(from);
      record.FdoublePrime(k) = old.FdoublePrime(from);
      record.MuRho(k) = old.MuRho(from);
      record.Mass(k) = old.Mass(from);
      record.Radius(k) = old.Radius(from);
      record.SecondRadius(k) = old.SecondRadius(from);
      record.Symbols(k) = old.Symbols(from);
      record.Names(k) = old.Names(from);
    }
  }

  SetSpeciesPairDistances(record);
}

void SetSpeciesPairDistances(SpeciesRecord& record) {
  const int n = std::clamp(record.SpeciesCount, 0, kSpeciesTableSize);
  // Bonded-distance windows: 0.6 to 1.2 times the sum of the radii of two non-hydrogen species,
  // 0.8 to 1.1 times (radius + 0.18) for a bond to hydrogen, H-H around 0.64.
  for (int j = 1; j <= n; ++j) {
    const bool j_hydrogen = record.AtomicNumber(j) == 1;
    for (int i = 1; i <= n; ++i) {
      float low = 0.0f;
      float high = 0.0f;
      if (record.AtomicNumber(i) == 1) {
        const float u = j_hydrogen ? 0.64f : record.Radius(j) + 0.18f;
        low = u - 0.2f * u;
        high = u + 0.1f * u;
      } else {
        const float v = record.Radius(i) + (j_hydrogen ? 0.18f : record.Radius(j));
        const float w = j_hydrogen ? 0.1f : 0.2f;
        low = v - 2.0f * w * v;
        high = v + w * v;
      }
      record.PairDistance(1, i, j) = low;
      record.PairDistance(2, i, j) = high;
    }
  }
}

void LoadSpeciesScatteringData(int dataset, int& status) {
  status = 0;
  std::array<int, kSpeciesTableSize> positions{};
  const bool valid = ValidSpeciesSlot(dataset);
  ReadSpeciesScatteringData(dataset, positions, status);
  if (valid) FinishSpeciesRecord();
  LoadedDataStatus(data_flag::kCellContent) = status == 0 ? 1 : 0;
}

void ReloadSpeciesScatteringData(int& status) {
  const int n = std::clamp(SpeciesCount, 0, kSpeciesTableSize);
  for (int k = 1; k <= n; ++k) SpeciesSymbols(k) = SpeciesSymbolFromCode(SpeciesSymbolCodes(k));
  LoadSpeciesScatteringData(CurrentDataSet, status);
  LoadSpeciesRecord();
}

float ScatteringFactorAtS2(int k, float s2) {
  float f = SpeciesC(k);
  for (int i = 1; i <= 4; ++i) f = f + SpeciesA(i, k) * std::exp(-SpeciesB(i, k) * s2);
  if (SpeciesElectronFlag(k) > 0) {
    // Mott-Bethe: f(e) = 0.023934 (Z - f(x)) / s2, with s2 in 1/Angstrom^2.
    return (static_cast<float>(SpeciesAtomicNumber(k)) - f) * 0.023934f / s2;
  }
  return f;
}

namespace {
const StartValue kStartValues[] = {XenFilePath, MacFilePath, F12FilePath};
}  // namespace

void ResetScatteringFilePaths() { RestoreStartValues(kStartValues); }

}  // namespace ket
