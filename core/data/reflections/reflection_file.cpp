#include "core/data/reflections/reflection_file.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/stray_reflections.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int EntriesRead = 0;
int AcceptedCount = 0;
int IndexOutOfRange = 0;
int NegativeSigma = 0;
int NegativeObservations = 0;
int BeyondHighResolution = 0;
int BeyondLowResolution = 0;
int RejectedCount = 0;
FixedArray<int, 5, 11> RejectedReflectionList;
int RejectedListRows = 0;
FixedArray<float, 11> RejectedSigmaThresholds;
FixedArray<float, 11> RejectedSigmaCounts;
FixedArray<int, 3> IndexUsedFlags;
float ReadRhoMin = 99.9f;
float ReadRhoMax = -99.9f;
DOUBTFUL_LINES_TYPE DoubtfulLinesWarned;
FixedArray<int, 6, 13> LatticeConditionTable;
FixedArray<int, 192> TranslationOperatorList;
int TranslationOperatorCount = 0;
Array<float, 2> ElectronPlotPoints;
int ElectronPlotCount = 0;

void BuildAbsenceTables() {
  LatticeConditionTable = FixedArray<int, 6, 13>();
  auto condition = [](int row, int j, int a, int b, int c, int m) {
    LatticeConditionTable(row, 1) = j;
    LatticeConditionTable(row, 4 * j - 2) = a;
    LatticeConditionTable(row, 4 * j - 1) = b;
    LatticeConditionTable(row, 4 * j) = c;
    LatticeConditionTable(row, 4 * j + 1) = m;
  };
  condition(1, 1, 0, 1, 1, 2);
  condition(2, 1, 1, 0, 1, 2);
  condition(3, 1, 1, 1, 0, 2);
  condition(4, 1, 1, 1, 1, 2);
  condition(5, 1, 0, 1, 1, 2);
  condition(5, 2, 1, 0, 1, 2);
  condition(5, 3, 1, 1, 0, 2);
  condition(6, 1, -1, 1, 1, 3);
  TranslationOperatorCount = 0;
  for (int k = 2; k <= SymmetryData.OperatorCount; ++k) {
    bool shifted = false;
    for (int i = 1; i <= 3; ++i) shifted = shifted || std::fabs(SymmetryData.Translation(k, i)) > 0.00001f;
    if (shifted) TranslationOperatorList(++TranslationOperatorCount) = k;
  }
}

int IsSystematicallyAbsent(int h, int k, int l) {
  if (h == 0 && k == 0 && l == 0) return 1;
  const int t = SymmetryData.LatticeType - 1;
  if (t >= 1 && t <= 6) {
    for (int j = 1; j <= LatticeConditionTable(t, 1); ++j) {
      const int sum = LatticeConditionTable(t, 4 * j - 2) * h + LatticeConditionTable(t, 4 * j - 1) * k +
                      LatticeConditionTable(t, 4 * j) * l;
      if (sum % LatticeConditionTable(t, 4 * j + 1) != 0) return 1;
    }
  }
  const int index[3] = {h, k, l};
  const int signs = SymmetryData.Centrosymmetric == 1 ? 2 : 1;
  for (int n = 1; n <= TranslationOperatorCount; ++n) {
    const int op = TranslationOperatorList(n);
    for (int s = 0; s < signs; ++s) {
      const int sign = s == 0 ? 1 : -1;
      bool fixed = true;
      for (int j = 1; j <= 3; ++j) {
        int v = 0;
        for (int i = 1; i <= 3; ++i) v += index[i - 1] * SymmetryData.Rotation(op, i, j);
        fixed = fixed && sign * v == index[j - 1];
      }
      if (!fixed) continue;
      const float p = static_cast<float>(h) * SymmetryData.Translation(op, 1) +
                      static_cast<float>(k) * SymmetryData.Translation(op, 2) +
                      static_cast<float>(l) * SymmetryData.Translation(op, 3);
      if (static_cast<int>((std::fabs(p) + 0.0005f) * 1000.0f) % 1000 != 0) return 1;
    }
  }
  return 0;
}

namespace {

// The record length of a reflection file; lines may run kRecordMargin beyond it.
constexpr std::size_t kReflectionRecordLength = 256;
constexpr std::size_t kReflectionLineLimit = kReflectionRecordLength + kRecordMargin;

// The unit the reflections come from: their own file, or the directive file when they follow in it.
int InputUnit = kReflectionFileUnit;
bool InlineReflections() { return TrimmedText(ReflectionFileName) == "card reader"; }

// Phases are read from the records unless they will be computed from a model.
bool PhasesRead() { return KnownPhasesMode == 1 && KnownPhasesFromFile != 1; }

// A failure also closes the reflection file, so that a later data job can open it again.
void ReportError(const std::string& text, int& status) {
  if (!InlineReflections()) UnitClose(kReflectionFileUnit);
  ShowDataError(text, status);
}

// One line of free format: h k l F sigma [phase] as list-directed numbers (blanks or commas).
// false when the line holds fewer numbers; numbers that cannot be a reflection are left in v
// untouched and described in problem, since the indices could not become integers.
bool ReadFreeLine(const std::string& line, ReflectionLineValues& v, std::string& problem) {
  const int needed = PhasesRead() ? 6 : 5;
  float numbers[6] = {};
  int n = 0;
  std::size_t pos = 0;
  while (n < needed) {
    pos = line.find_first_not_of(" ,", pos);
    if (pos == std::string::npos) break;
    std::size_t end = line.find_first_of(" ,", pos);
    if (end == std::string::npos) end = line.size();
    bool ok = false;
    ParseRealNumber(std::string_view(line).substr(pos, end - pos), numbers[n], ok);
    if (!ok) return false;
    ++n;
    pos = end;
  }
  if (n < needed) return false;
  problem = ReflectionValueProblem(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
  if (!problem.empty()) return true;
  v.h(1) = Nint(numbers[0]);
  v.k(1) = Nint(numbers[1]);
  v.l(1) = Nint(numbers[2]);
  v.f(1) = numbers[3];
  v.sig(1) = numbers[4];
  v.phi(1) = needed == 6 ? numbers[5] : 0.0f;
  return true;
}

// The fields of a reflection in a fixed-format record: h, k, l, the observation, its sigma (read
// with 5 columns or with phases) and the phase (with phases).
int FieldsPerReflection(int columns) {
  const bool phases = PhasesRead();
  return 4 + (phases || columns == 5 ? 1 : 0) + (phases ? 1 : 0);
}

// The variables that a fixed-format record fills, in the order of its fields: those of each
// reflection of the line, then the derivatives' F and sigma of derivative data.
std::vector<FormatTarget> RecordTargets(ReflectionLineValues& values, int columns) {
  const bool phases = PhasesRead();
  std::vector<FormatTarget> targets;
  for (int i = 1; i <= ReflectionsPerLine; ++i) {
    targets.push_back(&values.h(i));
    targets.push_back(&values.k(i));
    targets.push_back(&values.l(i));
    targets.push_back(&values.f(i));
    if (phases || columns == 5) targets.push_back(&values.sig(i));
    if (phases) targets.push_back(&values.phi(i));
  }
  if (DataKind == 2) {
    for (int j = 2; j <= DerivativeCount + 1; ++j) {
      targets.push_back(&values.f(j));
      targets.push_back(&values.sig(j));
    }
  }
  return targets;
}

}  // namespace

void ReadFixedFormatRecord(int& first, std::string& line, const std::string& format, ReflectionLineValues& values,
                           int columns, int& status, int& iostat, bool& end) {
  if (first == 1) {
    first = 0;
  } else {
    iostat = UnitReadLine(InputUnit, line, kReflectionLineLimit);
    if (iostat == iostat::kEndOfFile) {
      end = true;
      return;
    }
    if (iostat != iostat::kOk) {
      status = -1;
      return;
    }
  }
  iostat = ReadFormatted(format, line, RecordTargets(values, columns));
  if (!PhasesRead() && columns == 4)
    for (int i = 1; i <= ReflectionsPerLine; ++i) values.sig(i) = 0.0f;
  if (iostat != iostat::kOk) status = -1;
}

int StoreObservation(int h, int k, int l, int code, float rho, float f, float sig, float f_read, float sig_read,
                     int phase, int sigma_switch) {
  float word7 = 0.0f;
  float word8 = 0.0f;
  float sigma_f = sig;
  if (ObservedDataKind == 2) {
    const float intensity = f;
    f = std::sqrt(intensity);
    if (sigma_switch == 1) sigma_f = intensity < sig ? sig / 2.0f : (f > 0.0f ? sig / (2.0f * f) : sig);
    word7 = f_read;
    word8 = sig_read;
  } else {
    word7 = f * f;
    word8 = 2.0f * f * sig;
  }
  if (word7 < 0.0001f) word8 = 1.0f;

  const int e = NextWorkEntry();
  SetWorkWordInt(e, 1, PackMillerIndex(h, k, l));
  SetWorkWordInt(e, 2, code);
  SetWorkWordReal(e, 3, rho);
  SetWorkWordReal(e, 4, f);
  SetWorkWordReal(e, 5, sigma_f);
  SetWorkWordInt(e, 6, phase);
  SetWorkWordReal(e, 7, word7);
  SetWorkWordReal(e, 8, word8);
  return e;
}

namespace {

// What every reflection of the read is taken with.
struct ReadSettings {
  int sigma_flag = 0;     // sigmas read (1) or none (0)
  int skip_absence = 0;   // 1: absent and weak reflections are kept
  float dmin = 0.0f;      // the resolution range accepted
  float dmax = 0.0f;
  bool electron_plot_warned = false;
  // Reflections of this read dropped outside the resolution range, and beyond the index limits
  // of the reduction to the unique ones.
  int outside_resolution = 0;
  int beyond_index_limits = 0;
  // A fixed-format line whose text reaches this column holds every field it is read for.
  std::size_t fields_end = 0;
  // The line (or MTZ row) being read, and each reflection kept with where it was read.
  int place = 0;
  std::vector<TakenReflection> taken;
};

// The sigma level of the read (none for electron data) and the format, guessed when asked for.
int ChooseSigmaFlag(std::string& format) {
  int sigma_flag = RadiationKind == 2 ? 0 : SigmaLevel;
  if (FormatGuessFlag != 0) {
    GuessReflectionFormat(ReflectionFileName, format, sigma_flag);
    if (RadiationKind == 2) sigma_flag = 0;
  }
  return sigma_flag;
}

// The work-record size of the data kind and the counts of the read, at zero.
void ResetReadCounts() {
  if (DataKind == 2) SetWorkRecordWords(8 + 3 * DerivativeCount);
  else if (TwinData == 1) SetWorkRecordWords(10);
  else if (DataKind != 1) SetWorkRecordWords(8);
  EntriesRead = AcceptedCount = IndexOutOfRange = NegativeSigma = NegativeObservations = 0;
  BeyondHighResolution = RejectedCount = RejectedListRows = 0;
  RejectedReflectionList = FixedArray<int, 5, 11>();
  IndexUsedFlags = FixedArray<int, 3>();
  nrefl = 0;
  for (int i = 1; i <= 3; ++i) MaxIndex(i) = -100;
  ReadRhoMin = 99.9f;
  ReadRhoMax = -99.9f;
}

// Opens the MTZ file with its observation columns, or the reflection file (not for reflections
// that follow in the directive file). false after a reported failure.
bool OpenReflectionInput(bool mtz, const std::string& file_name, int& iostat, int& status) {
  if (mtz) {
    MtzFileColumns.FileName = file_name;
    CellRecord cell;
    int known = 1, symmetry = 1;
    OpenMTZInput(1, cell, known, symmetry, status);
    if (status == 0) OpenMTZInput(2, cell, known, symmetry, status);
    if (status == 0) CheckObservationColumns(status);
    if (status != 0) {
      ReportError(" Read error on file " + file_name, status);
      return false;
    }
  }
  InputUnit = InlineReflections() ? ReflectionUnit : kReflectionFileUnit;
  std::string reason;
  if (mtz) {
  } else if (!InlineReflections() && OpenInputFile(kReflectionFileUnit, file_name, iostat, &reason) != 0) {
    ReportError(" Open error, code =" + EditI(iostat, 5) + " file is " + file_name + ". Reflections expected\n " +
                    reason,
                status);
    return false;
  }
  return true;
}

// Why the input ended before its first reflection line.
std::string NoReflectionLinesText(const std::string& file_name, int iostat) {
  if (iostat != iostat::kEndOfFile) return " The file " + file_name + " cannot be read";
  if (InlineReflections()) return " No reflection lines follow the reflections line in the directive file";
  return " The file " + file_name + " holds no reflection lines: it is empty or has only comment lines (\">\")";
}

// Skips the comment lines (">") before the reflections; line is the first line after them.
// false after a reported end of the input.
bool SkipCommentLines(const std::string& file_name, std::string& line, int& line_number, int& iostat, int& status) {
  while (true) {
    iostat = UnitReadLine(InputUnit, line, kReflectionLineLimit);
    if (iostat == iostat::kRecordTooLong) {
      ReportError(" " + LongLineMessage(file_name, line_number + 1, kReflectionLineLimit), status);
      return false;
    }
    if (iostat != iostat::kOk) {
      ReportError(" EOF on channel #" + EditI(InputUnit, 2) + ". Reflections expected\n" +
                      NoReflectionLinesText(file_name, iostat),
                  status);
      return false;
    }
    ++line_number;
    std::string head = line.substr(0, 80);
    int length = 0;
    TidyText(head, length);
    if (head.empty() || head[0] != '>') return true;
  }
}

enum class RecordRead { kValues, kMissing, kEnd, kError };

// The next reflection of the MTZ file; kMissing when its observation is missing.
RecordRead ReadMtzRecord(ReflectionLineValues& v) {
  int missing = 0;
  bool end = false;
  ReadMTZReflection(missing, v.h(1), v.k(1), v.l(1), end);
  if (!end && missing == 1) return RecordRead::kMissing;
  const int p = KnownPhasesMode;
  v.phi(1) = p == 1 ? MtzSelectedValues(1) : 0.0f;
  v.f(1) = MtzSelectedValues(p + 1);
  v.sig(1) = MtzSelectedValues(p + 2);
  return end ? RecordRead::kEnd : RecordRead::kValues;
}

// The next free-format line: the one already read when first is 1; a blank line ends the input.
// Numbers that cannot be a reflection are described in problem.
RecordRead ReadFreeRecord(int& first, std::string& line, ReflectionLineValues& v, int& iostat, std::string& problem) {
  bool end = false;
  int read_status = 0;
  if (first == 1) {
    first = 0;
  } else {
    iostat = UnitReadLine(InputUnit, line, kReflectionLineLimit);
    if (iostat == iostat::kEndOfFile) end = true;
    else if (iostat != iostat::kOk) read_status = -1;
  }
  if (!end && read_status == 0) {
    std::string tidy = line;
    int length = 0;
    TidyText(tidy, length);
    iostat = 0;
    if (length < 0) end = true;
    else if (!ReadFreeLine(tidy, v, problem)) read_status = -1;
  }
  if (end) return RecordRead::kEnd;
  return read_status < 0 ? RecordRead::kError : RecordRead::kValues;
}

RecordRead ReadFixedRecord(int& first, std::string& line, const std::string& format, int columns,
                           ReflectionLineValues& v, int& iostat) {
  bool end = false;
  int read_status = 0;
  ReadFixedFormatRecord(first, line, format, v, columns, read_status, iostat, end);
  if (end) return RecordRead::kEnd;
  return read_status < 0 ? RecordRead::kError : RecordRead::kValues;
}

void NoteIndicesUsed(int h, int k, int l) {
  if (h != 0) IndexUsedFlags(1) = 1;
  if (k != 0) IndexUsedFlags(2) = 1;
  if (l != 0) IndexUsedFlags(3) = 1;
}

// In 64 bits: the indices and the matrix elements are each within int, their products need not
// be. A result beyond int keeps its sign at the int limit, where the range check drops it.
void Reindex(int& h, int& k, int& l) {
  const long o[3] = {h, k, l};
  int r[3];
  for (int a = 1; a <= 3; ++a) {
    const long value = ReindexMatrix(a, 1) * o[0] + ReindexMatrix(a, 2) * o[1] + ReindexMatrix(a, 3) * o[2];
    r[a - 1] = static_cast<int>(std::clamp<long>(value, -INT_MAX, INT_MAX));
  }
  h = r[0];
  k = r[1];
  l = r[2];
}

// One point of the layer plot of electron data; past its capacity a warning, once.
void AddLayerPlotPoint(int h, int k, int l, float f, bool& warned) {
  if (ElectronPlotCount < kElectronPlotCapacity) {
    if (!ElectronPlotPoints.allocated()) ElectronPlotPoints.allocate(5, kElectronPlotCapacity);
    const int row = ++ElectronPlotCount;
    ElectronPlotPoints(1, row) = static_cast<float>(h);
    ElectronPlotPoints(2, row) = static_cast<float>(k);
    ElectronPlotPoints(3, row) = static_cast<float>(l);
    ElectronPlotPoints(4, row) = std::sqrt(f);
    ElectronPlotPoints(5, row) = 0.0f;
  } else if (!warned) {
    warned = true;
    UnitWriteLine(OutputUnit, " *** Warning: layer plot limited to the first" + EditI(kElectronPlotCapacity, 6) +
                                  " reflections");
  }
}

// The phase in whole degrees from 0 to 360; 0 or 180 for known phases in a centrosymmetric group.
int PhaseInDegrees(float phi) {
  if (phi < 0.0f) phi += 360.0f;
  if (SymmetryData.Centrosymmetric == 1 && KnownPhasesMode == 1)
    phi = std::cos(phi * Pi / 180.0f) > 0.0f ? 0.0f : 180.0f;
  return static_cast<int>(phi);
}

// Drops a reflection whose indices are out of range or whose sigma is negative, and a negative
// observation of derivative data; other negative observations become 0. Small sigmas become 1.
// false when the reflection is dropped.
bool CleanObservation(int h, int k, int l, float& f, float& sig, float sig_read, int sigma_flag) {
  auto beyond = [](int index) { return index < -512 || index > 512; };
  if (beyond(h) || beyond(k) || beyond(l)) {
    ++IndexOutOfRange;
    return false;
  }
  if (sig < 0.0f) {
    ++NegativeSigma;
    return false;
  }
  if (f < 0.0001f) sig = 0.0f;
  if (f < 0.0f) {
    if (DataKind == 2) return false;
    ++NegativeObservations;
    f = 0.0f;
    // A negative observation keeps the sigma it was measured with: a tiny sigma would give
    // it an overwhelming weight among its equivalents.
    if (sigma_flag == 1) sig = sig_read;
  }
  if (sig < 0.001f) sig = 1.0f;
  return true;
}

// A weak (under "elim") or systematically absent reflection is rejected: the first ten are
// listed, then a row of -9999, and the rejected ones are counted against the sigma thresholds.
// true when the reflection is rejected.
bool RejectWeakOrAbsent(int h, int k, int l, float f, float sig, int sigma_flag) {
  const bool weak = ElimFlag == 1 && f / sig < ElimValue;
  if (!(weak || IsSystematicallyAbsent(h, k, l) == 1)) return false;
  ++RejectedCount;
  if (RejectedCount <= 10) {
    const int row = ++RejectedListRows;
    RejectedReflectionList(1, row) = h;
    RejectedReflectionList(2, row) = k;
    RejectedReflectionList(3, row) = l;
    RejectedReflectionList(4, row) = static_cast<int>(std::lround(1000.0f * f));
    RejectedReflectionList(5, row) = static_cast<int>(std::lround(1000.0f * sig));
  } else if (RejectedCount == 11) {
    const int row = ++RejectedListRows;
    for (int c = 1; c <= 5; ++c) RejectedReflectionList(c, row) = -9999;
  }
  if (sigma_flag > 0 && sig > 0.0f)
    for (int j = 1; j <= 11; ++j)
      if (f > (RejectedSigmaThresholds(j) - 0.001f) * sig) RejectedSigmaCounts(j) += 1.0f;
  return true;
}

// Whether the resolution d of rho is inside the range, counting the reflections beyond either end.
bool WithinResolution(float rho, float dmin, float dmax) {
  const float d = 0.5f / std::sqrt(rho);
  if (d < dmin) {
    ++BeyondHighResolution;
    if (d >= dmax) ++BeyondLowResolution;
    return false;
  }
  if (d >= dmax) {
    ++BeyondLowResolution;
    return false;
  }
  return true;
}

enum class Taken { kNext, kEnd, kRefused };

bool IsEndMarker(int h, int k, int l) { return (h == 0 && k == 0 && l == 0) || (h == 512 && k == 512 && l == 512); }

// Reflection i of a record: checked, counted, reindexed, cleaned, reduced to the unique one and
// stored when it passes. kEnd at the end marker (0 0 0 or 512 512 512); kRefused, with the
// problem, for values that cannot be a reflection.
Taken TakeReflection(ReadSettings& s, const ReflectionLineValues& v, int i, std::string& problem) {
  int h = v.h(i);
  int k = v.k(i);
  int l = v.l(i);
  float f = v.f(i);
  float sig = v.sig(i);
  const float phi = v.phi(i);
  if (IsEndMarker(h, k, l)) return Taken::kEnd;
  problem = ReflectionValueProblem(h, k, l, f, s.sigma_flag == 0 ? 0.0f : sig, phi);
  if (!problem.empty()) return Taken::kRefused;
  ++EntriesRead;
  NoteIndicesUsed(h, k, l);
  if (ReindexFlag == 1) Reindex(h, k, l);
  if (RadiationKind == 2 && LayerPlotRequest == 1) AddLayerPlotPoint(h, k, l, f, s.electron_plot_warned);
  if (s.sigma_flag == 0) sig = 0.0f;
  const float f_read = f;
  const float sig_read = sig;
  int iphi = PhaseInDegrees(phi);
  if (!CleanObservation(h, k, l, f, sig, sig_read, s.sigma_flag)) return Taken::kNext;
  if (s.skip_absence != 1 && RejectWeakOrAbsent(h, k, l, f, sig, s.sigma_flag)) return Taken::kNext;

  int shift = 0;
  int code = 0;
  int sign = 1;
  int unchanged = 0;
  int beyond = 0;
  float rho = 0.0f;
  int reading = 1;
  ReduceToUniqueReflection(reading, h, k, l, shift, code, sign, unchanged, rho, beyond);
  if (!WithinResolution(rho, s.dmin, s.dmax)) {
    ++s.outside_resolution;
    return Taken::kNext;
  }
  if (beyond != 0) {
    ++s.beyond_index_limits;
    return Taken::kNext;
  }

  ++AcceptedCount;
  s.taken.push_back({rho, s.place});
  ReadRhoMax = std::max(ReadRhoMax, rho);
  ReadRhoMin = std::min(ReadRhoMin, rho);
  if (KnownPhasesMode == 1) {
    iphi = ((iphi + shift) * sign) % 360;
    if (iphi <= 0) iphi += 360;
  }
  const int e = StoreObservation(h, k, l, code, rho, f, sig, f_read, sig_read, KnownPhasesMode == 1 ? iphi : 0,
                                 s.sigma_flag);
  if (DataKind == 2)
    for (int j = 1; j <= DerivativeCount; ++j) {
      SetWorkWordReal(e, 9 + 3 * (j - 1), v.f(j + 1));
      SetWorkWordReal(e, 10 + 3 * (j - 1), v.sig(j + 1));
    }
  return Taken::kNext;
}

// The first field of a fixed-format record that the line's text ends before ("its intensity",
// "the sigma of its reflection 2"), empty when the text reaches into every field it is read for.
// A short line reads blank-padded, so a missing field would read as 0 unseen. Padded with a
// character that no number holds, the first field that reaches past the text fails to read; when
// the last character of the text lies in that field, the text ends inside it, which reads as it
// stands, and the next field is the one missing. A line that ends before a later reflection holds
// fewer reflections, which ends them as 0 0 0 does.
std::string FieldBeyondLine(const std::string& line, const std::string& format, int columns) {
  const std::size_t used = static_cast<std::size_t>(TrimmedLength(line));
  ReflectionLineValues values;
  const std::vector<FormatTarget> targets = RecordTargets(values, columns);
  auto reads = [&](const std::string& record, std::size_t n) {
    return ReadFormatted(format, record, std::span<const FormatTarget>(targets.data(), n)) == iostat::kOk;
  };
  const std::string padded = line.substr(0, used) + std::string(kReflectionLineLimit, '?');
  if (reads(padded, targets.size())) return {};
  std::size_t n = 1;
  while (n < targets.size() && reads(padded, n)) ++n;
  if (used > 0) {
    std::string last(used + kReflectionLineLimit, ' ');
    last[used - 1] = '?';
    if (!reads(last, n) && reads(last, n - 1)) ++n;
  }
  if (n > targets.size()) return {};
  const int per = FieldsPerReflection(columns);
  const int reflection = static_cast<int>(n - 1) / per + 1;
  const int field = static_cast<int>(n - 1) % per;
  if (reflection > ReflectionsPerLine) return "its field " + std::to_string(n);
  if (reflection > 1 && field == 0) return {};
  const std::string observation = ObservedDataKind == 2 ? "intensity" : "amplitude";
  const std::string names[] = {"h", "k", "l", observation, "sigma", "phase"};
  const std::string& name = names[field];
  return reflection == 1 ? "its " + name : "the " + name + " of its reflection " + std::to_string(reflection);
}

// The column where the last field that a fixed-format record is read for ends, found once per
// read: a text of that length reaches into every field, so only shorter lines need a closer look.
std::size_t FieldsEnd(const std::string& format, int columns) {
  ReflectionLineValues values;
  const std::vector<FormatTarget> targets = RecordTargets(values, columns);
  auto reaches = [&](std::size_t length) {
    return ReadFormatted(format, std::string(length, ' ') + std::string(kReflectionLineLimit, '?'), targets) ==
           iostat::kOk;
  };
  std::size_t low = 0, high = kReflectionLineLimit;
  if (!reaches(high)) return high;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (reaches(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

// A fixed-format record whose numbers do not sit in their columns, as a foreign line does: a
// field with a blank between its characters ("1 2 " read by i4 as 12). Blanks are ignored in
// numeric fields but count as zeros after BZ, so such a field reads differently then; a number
// placed right in its field reads the same either way.
bool OutOfColumns(const std::string& line, const std::string& format, int columns, const ReflectionLineValues& v) {
  if (format.empty() || format[0] != '(') return false;
  ReflectionLineValues zeros;
  std::string record = line;
  int first = 1, status = 0, iostat = 0;
  bool end = false;
  ReadFixedFormatRecord(first, record, "(bz," + format.substr(1), zeros, columns, status, iostat, end);
  if (status != 0) return true;
  auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (int i = 1; i <= kMaxReflectionsPerLine; ++i)
    if (v.h(i) != zeros.h(i) || v.k(i) != zeros.k(i) || v.l(i) != zeros.l(i) || !same(v.f(i), zeros.f(i)) ||
        !same(v.sig(i), zeros.sig(i)) || !same(v.phi(i), zeros.phi(i)))
      return true;
  return false;
}

// The lines after the end of the reflections (an end marker, or a blank line in free format) that
// read as reflections themselves: data cut off by an early end. Text that some programs append
// after the end marker does not read as reflections and is not counted.
int LaterReflectionLines(const std::string& format, int columns, bool free_format) {
  int count = 0;
  std::string line;
  while (UnitReadLine(InputUnit, line, kReflectionLineLimit) == iostat::kOk) {
    if (TrimmedLength(line) == 0) continue;
    ReflectionLineValues v;
    bool reads = false;
    if (free_format) {
      int length = 0;
      std::string problem;
      TidyText(line, length);
      reads = ReadFreeLine(line, v, problem);
    } else {
      int first = 1, status = 0, iostat = 0;
      bool end = false;
      ReadFixedFormatRecord(first, line, format, v, columns, status, iostat, end);
      reads = status == 0;
    }
    if (reads && !(v.h(1) == 0 && v.k(1) == 0 && v.l(1) == 0)) ++count;
  }
  return count;
}

// The warnings about the doubtful lines of a read, unless the data job had them already.
void WarnAboutDoubtfulLines(const DOUBTFUL_LINES_TYPE& d) {
  if (d == DoubtfulLinesWarned) return;
  DoubtfulLinesWarned = d;
  if (d.misfit_count > 0)
    WriteListingLine(" *** Warning: lines of " + d.file + " that do not fit the columns of the format " + d.format +
                     ": " + std::to_string(d.misfit_count) + " (the first is line " + std::to_string(d.first_misfit) +
                     "); read as they stand");
  if (d.later_count > 0)
    WriteListingLine(" *** Warning: the reflections of " + d.file + " end at line " + std::to_string(d.end_line) +
                     ", but lines after it read as reflections: " + std::to_string(d.later_count) +
                     "; they were not read");
}

// Why a read kept no reflection, from its counts: "every sigma is negative", or how many went for
// each reason. end_line: the line that ended the reflections, 0 at the end of the input.
std::string NoReflectionKept(const ReadSettings& s, int end_line) {
  if (EntriesRead == 0 && end_line > 0)
    return "its reflections end at line " + std::to_string(end_line) + ", before the first one";
  if (EntriesRead == 0) return "it holds no reflection";
  struct Reason {
    int count;
    const char* every;  // when it is the reason for all of them
    const char* some;
  };
  const Reason reasons[] = {
      {IndexOutOfRange, "every reflection has an index beyond -512 to 512", "with an index beyond -512 to 512"},
      {NegativeSigma, "every sigma is negative", "with a negative sigma"},
      {RejectedCount, "every reflection is systematically absent or weak", "systematically absent or weak"},
      {s.outside_resolution, "every reflection lies outside the resolution range", "outside the resolution range"},
      {s.beyond_index_limits, "every reflection lies beyond the index limits", "beyond the index limits"},
  };
  std::string text;
  for (const Reason& reason : reasons) {
    if (reason.count == 0) continue;
    if (reason.count == EntriesRead) return reason.every;
    text += (text.empty() ? "" : ", ") + std::to_string(reason.count) + " " + reason.some;
  }
  return "of " + std::to_string(EntriesRead) + " reflections read, " + (text.empty() ? "none was kept" : text);
}

// A reflection far beyond the rest of the data is refused by its line: taken, it would alone set
// the data's resolution and the index box of the merging.
void RefuseStrayReflections(const ReadSettings& s, bool mtz, const std::string& file_name, int& status) {
  const STRAY_REFLECTIONS_TYPE found = FindStrayReflections(s.taken);
  if (found.stray.empty()) return;
  const TakenReflection& first = s.taken[found.stray.front()];
  auto d = [](float rho) { return TrimmedText(FormatRealSig(0.5f / std::sqrt(rho), 3)); };
  const std::string where = mtz ? " Row " + std::to_string(first.place) + " of MTZ file "
                                : " Line " + std::to_string(first.place) + " of file ";
  const std::string advice = std::string(mtz ? " against the cell" : " against the format and the cell") +
                             ", or leave " + (found.stray.size() == 1 ? "it" : "them") +
                             " out with a resolution limit (the data directive resm).";
  ShowDataError(where + file_name + ": a reflection at d = " + d(first.rho) + " Angstrom, whose 1/d is more than " +
                    std::to_string(kStrayReach) + " times the median of the data (half of them lie within d = " +
                    d(found.median_rho) + " Angstrom): it would set the resolution of the data on its own.\n" +
                    (found.stray.size() == 1
                         ? " Check its indices" + advice
                         : " Reflections that far out: " + std::to_string(found.stray.size()) + ", the first on this " +
                               (mtz ? "row" : "line") + ". Check their indices" + advice),
                status);
}

void CloseReflectionInput(bool mtz) {
  if (mtz) {
    CellRecord cell;
    int known = 1, symmetry = 1, close_status = 0;
    OpenMTZInput(3, cell, known, symmetry, close_status);
  } else if (!InlineReflections()) UnitClose(kReflectionFileUnit);
}

}  // namespace

void ReadReflectionFile(std::string& format, int& count, int& status, int skip_absence) {
  count = 0;
  ReadSettings settings;
  settings.sigma_flag = ChooseSigmaFlag(format);
  settings.skip_absence = skip_absence;
  const bool free_format = TrimmedText(format).substr(0, 4) == "free";
  BuildAbsenceTables();
  ResetReadCounts();

  const std::string file_name = TrimmedText(MtzInputFlag == 1 ? MtzFileName : ReflectionFileName);
  int iostat = 0;
  const bool mtz = MtzInputFlag == 1;
  if (!OpenReflectionInput(mtz, file_name, iostat, status)) return;
  std::string line;
  int line_number = 0;
  if (!mtz && !SkipCommentLines(file_name, line, line_number, iostat, status)) return;
  line = line.substr(0, kReflectionRecordLength);

  const int columns = settings.sigma_flag != 0 ? 5 : 4;
  settings.dmin = HighResolutionLimit;
  settings.dmax = LowResolutionCut;
  if (!mtz && !free_format) settings.fields_end = FieldsEnd(format, columns);
  BeginWorkFile();
  int first = 1;
  bool marker = false;
  bool blank_end = false;
  int row = 0;  // MTZ rows, missing ones included
  DOUBTFUL_LINES_TYPE doubtful;
  doubtful.file = file_name;
  doubtful.format = TrimmedText(format);
  while (!marker) {
    ReflectionLineValues v;
    std::string problem;
    // The first line was counted when the comment lines were passed.
    const int this_line = first == 1 ? line_number : line_number + 1;
    const RecordRead read = mtz           ? ReadMtzRecord(v)
                            : free_format ? ReadFreeRecord(first, line, v, iostat, problem)
                                          : ReadFixedRecord(first, line, format, columns, v, iostat);
    if (mtz && read != RecordRead::kEnd) ++row;
    if (read == RecordRead::kMissing) continue;
    if (read == RecordRead::kEnd) {
      blank_end = free_format && iostat != iostat::kEndOfFile;
      break;
    }
    if (read == RecordRead::kError) {
      if (iostat == iostat::kRecordTooLong)
        ReportError(" " + LongLineMessage(file_name, this_line, kReflectionLineLimit), status);
      else
        ReportError(" Read error on file " + file_name + " code =" + EditI(iostat, 5) + " line number " +
                        EditI(this_line, 5) + ". Reflections expected",
                    status);
      return;
    }
    line_number = this_line;
    if (!mtz && !free_format && static_cast<std::size_t>(TrimmedLength(line)) < settings.fields_end &&
        !IsEndMarker(v.h(1), v.k(1), v.l(1))) {
      if (const std::string field = FieldBeyondLine(line, format, columns); !field.empty()) {
        ReportError(" Line " + std::to_string(line_number) + " of file " + file_name + ": the record ends before " +
                        field + " (format " + TrimmedText(format) + ")",
                    status);
        return;
      }
    }
    if (!mtz && !free_format && OutOfColumns(line, format, columns, v)) {
      if (doubtful.misfit_count == 0) doubtful.first_misfit = line_number;
      ++doubtful.misfit_count;
    }
    const int per_line = mtz || free_format || DataKind == 2 ? 1 : ReflectionsPerLine;
    settings.place = mtz ? row : line_number;
    for (int i = 1; i <= per_line && !marker && problem.empty(); ++i)
      marker = TakeReflection(settings, v, i, problem) == Taken::kEnd;
    if (!problem.empty()) {
      const std::string where = mtz ? " Row " + std::to_string(row) + " of MTZ file "
                                    : " Line " + std::to_string(line_number) + " of file ";
      ReportError(where + file_name + ": " + problem, status);
      return;
    }
  }
  // Only a file of its own is read on: after reflections in the directive file come directives.
  const int end_line = marker || blank_end ? (blank_end ? line_number + 1 : line_number) : 0;
  if (end_line > 0 && !mtz && !InlineReflections()) {
    doubtful.end_line = end_line;
    doubtful.later_count = LaterReflectionLines(format, columns, free_format);
  }
  FinishWorkFile();
  CloseReflectionInput(mtz);
  nrefl = AcceptedCount;
  count = AcceptedCount;
  if (AcceptedCount == 0) {
    const std::string why = "\n No reflection of " + std::string(mtz ? "MTZ file " : "file ") + file_name +
                            " could be used: " + NoReflectionKept(settings, mtz ? 0 : end_line);
    if (marker)
      ReportError("Problems reading reflections." + why, status);
    else
      ReportError("Unexpected EOF in reflection file.\nCheck file contents and format." + why, status);
    return;
  }
  WarnAboutDoubtfulLines(doubtful);
  RefuseStrayReflections(settings, mtz, file_name, status);
}

namespace {
const StartValue kStartValues[] = {EntriesRead,
                                   AcceptedCount,
                                   IndexOutOfRange,
                                   NegativeSigma,
                                   NegativeObservations,
                                   BeyondHighResolution,
                                   BeyondLowResolution,
                                   RejectedCount,
                                   RejectedReflectionList,
                                   RejectedListRows,
                                   RejectedSigmaThresholds,
                                   RejectedSigmaCounts,
                                   IndexUsedFlags,
                                   ReadRhoMin,
                                   ReadRhoMax,
                                   DoubtfulLinesWarned,
                                   LatticeConditionTable,
                                   TranslationOperatorList,
                                   TranslationOperatorCount,
                                   ElectronPlotPoints,
                                   ElectronPlotCount,
                                   InputUnit};
}  // namespace

void ResetReflectionFileRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
