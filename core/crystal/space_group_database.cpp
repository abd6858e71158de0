#include "core/crystal/space_group_database.hpp"

#include <string>

#include "core/base/io/file_util.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

FixedArray<float, kDataBaseValueCount> DataBaseValues;
MAP_BOX_TYPE AsymUnitBox;
MAP_BOX_TYPE PattersonUnitBox;

namespace {

constexpr int kLineLength = 256;
constexpr int kNameLength = 12;
constexpr int kSymbolLength = 16;
constexpr int kConditionColumn = 65;
constexpr int kConditionWidth = 19;
constexpr float kFiller = 9.9f;

struct DataBaseRecord {
  int type = 0;
  int number = 0;
  FixedArray<float, 6> limits;          // denominators of the six limits
  FixedArray<int, 6> counts;            // conditions per list
  FixedArray<float, kMaxRecordConditions, 5> conditions;  // a, b, c, d, e
};

// Leading blanks dropped, every run of blanks made one, padded to 16 characters.
std::string NormalisedSymbol(std::string_view symbol) {
  std::string text(symbol.substr(0, kSymbolLength));
  CollapseDoubleBlanks(text);
  LeftJustifyText(text);
  text.resize(kSymbolLength, ' ');
  return text;
}

// The next line as a record of 256 characters: cut, carriage returns blanked, blank padded.
bool ReadRecordLine(int unit, std::string& line) {
  if (UnitReadLine(unit, line) != iostat::kOk) return false;
  if (line.size() > kLineLength) line.resize(kLineLength);
  BlankCarriageReturns(line);
  line.resize(kLineLength, ' ');
  return true;
}

void RefuseRecord(std::string_view why, std::string_view line) {
  MessageText = std::string(why) + std::string(line.substr(0, static_cast<std::size_t>(TextLengthTrimmed(line.substr(0, kNameLength)))));
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
}

// Reads the fields after the name. A record whose fields do not read, or whose conditions do not
// fit the boxes (4 in a list, 9 in all), is refused with a message and gives false.
bool ParseRecord(const std::string& line, DataBaseRecord& r) {
  FixedArray<float, 6>& v = r.limits;
  FixedArray<int, 6>& n = r.counts;
  bool ok = ReadFormatted("(12x,i3,i5,6f5.1,1x,6i2)", line,
                          {&r.type, &r.number, &v(1), &v(2), &v(3), &v(4), &v(5), &v(6), &n(1), &n(2), &n(3), &n(4), &n(5),
                           &n(6)}) == iostat::kOk;
  if (!ok) {
    RefuseRecord(" Unreadable record in the space-group data base: ", line);
    return false;
  }
  int total = 0;
  for (int list = 1; list <= 6; ++list) {
    if (n(list) < 0 || n(list) > kMaxBoxConditions) ok = false;
    total += n(list);
  }
  if (!ok || total > kMaxRecordConditions) {
    RefuseRecord(" Too many box conditions (at most 4 a list, 9 a record) in the space-group data base: ", line);
    return false;
  }
  for (int j = 1; j <= total; ++j) {
    const std::string_view field = std::string_view(line).substr(kConditionColumn - 1 + (j - 1) * kConditionWidth, kConditionWidth);
    FixedArray<float, kMaxRecordConditions, 5>& c = r.conditions;
    if (ReadFormatted("(3f3.0,2f5.1)", field, {&c(j, 1), &c(j, 2), &c(j, 3), &c(j, 4), &c(j, 5)}) != iostat::kOk) {
      RefuseRecord(" Unreadable record in the space-group data base: ", line);
      return false;
    }
  }
  return true;
}

float Reciprocal(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

// Writes the block of one box from position start; returns its size.
int WriteBlock(const DataBaseRecord& r, FixedArray<float, kDataBaseValueCount>& values, int start) {
  int p = start;
  for (int i = 1; i <= 6; ++i) values(p++) = Reciprocal(r.limits(i));
  int condition = 0;
  for (int list = 1; list <= 6; ++list) {
    values(p++) = static_cast<float>(r.counts(list));
    for (int j = 1; j <= r.counts(list); ++j) {
      ++condition;
      values(p++) = r.conditions(condition, 1);
      values(p++) = r.conditions(condition, 2);
      values(p++) = r.conditions(condition, 3);
      values(p++) = Reciprocal(r.conditions(condition, 4));
      values(p++) = r.conditions(condition, 5);
    }
  }
  return p - start;
}

// Diagnostic listing: the name and the count, then 60 values from start, ten to a line.
void ListBlock(const std::string& name, int count, const FixedArray<float, kDataBaseValueCount>& values, int start) {
  WriteFormatted(OutputUnit, "(1x,a16,i5)", {std::string_view(name), count});
  FormatValue block[60];
  for (int i = 0; i < 60; ++i) block[i] = start + i <= kDataBaseValueCount ? values(start + i) : kFiller;
  WriteFormatted(OutputUnit, "(1x,10f7.3)", block);
}

// Finds the record of symbol; 1 found and read, 0 not in the data base, -1 refused.
int FindRecord(int unit, const std::string& symbol, DataBaseRecord& record, std::string& name) {
  std::string line;
  while (ReadRecordLine(unit, line)) {
    name = line.substr(0, kNameLength) + "    ";
    if (TextLengthTrimmed(name) == 4 && name.compare(0, 4, "$$$$") == 0) return 0;
    if (name == symbol) return ParseRecord(line, record) ? 1 : -1;
  }
  return 0;
}

// Reads line number typeLine; true when it is a type record of that number.
bool ReadTypeRecord(int unit, int typeLine, DataBaseRecord& record) {
  if (UnitRewind(unit) != iostat::kOk) return false;
  std::string line;
  for (int i = 1; i <= typeLine; ++i)
    if (!ReadRecordLine(unit, line)) return false;
  if (!ParseRecord(line, record)) return false;
  return record.type == typeLine || record.type == -typeLine;
}

}  // namespace

int LookupSpaceGroupDataBase(std::string_view symbol, FixedArray<float, kDataBaseValueCount>& values, int& valueCount,
                             int& typeNumber) {
  values.fill(kFiller);
  valueCount = 0;
  typeNumber = 0;
  const std::string normalised = NormalisedSymbol(symbol);

  const int unit = SpgDataUnit;
  int status = 0;
  std::string reason;
  if (OpenInputFile(unit, SpgFilePath, status, &reason) != 0) {
    MessageText = " Open error, code =" + EditI(status, 5) + " file is " +
                  SpgFilePath.substr(0, static_cast<std::size_t>(TextLengthTrimmed(SpgFilePath))) + "\n " + reason;
    int answer = 0;
    ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
    return 0;
  }

  const bool listing = DiagnosticLevel > 0;
  DataBaseRecord record;
  std::string name;
  int number = 0;
  if (FindRecord(unit, normalised, record, name) == 1) {
    typeNumber = record.type;
    number = record.number;
    valueCount = WriteBlock(record, values, 1);
    if (listing) ListBlock(name, valueCount, values, 1);
    const int fourier = valueCount;
    if (record.type <= 0) {
      valueCount += WriteBlock(record, values, fourier + 1);
    } else {
      DataBaseRecord type_record;
      if (ReadTypeRecord(unit, record.type, type_record)) {
        valueCount += WriteBlock(type_record, values, fourier + 1);
      } else {
        valueCount = 0;
        number = 0;
      }
    }
    if (listing && valueCount > 0) ListBlock(name, valueCount, values, fourier + 1);
  }
  if (valueCount == 0 && listing) UnitWriteLine(OutputUnit, "  string not found");
  UnitClose(unit);
  return number;
}

namespace {

constexpr int kRhombohedralAxesFamily = 7;  // FamilyCode of an R group on rhombohedral axes

// Box of one map from its block at position start (or the family's default), on the grid of the
// current cell; shortestFrom is where the search for the shortest extent starts.
void FillBox(MAP_BOX_TYPE& box, bool found, const FixedArray<float, kDataBaseValueCount>& values, int start,
             int familyCode, int shortestFrom) {
  box.GridStep = {0.3f, 0.3f, 0.3f};
  box.ConditionCount.fill(0);
  if (found) {
    int p = start;
    for (int axis = 1; axis <= 3; ++axis) {
      box.LowerLimit(axis) = values(p++);
      box.UpperLimit(axis) = values(p++);
    }
    for (int axis = 1; axis <= 3; ++axis) {
      for (int bound = 1; bound <= 2; ++bound) {
        const int count = static_cast<int>(values(p++));
        box.ConditionCount(axis, bound) = count;
        for (int j = 1; j <= count; ++j)
          for (int term = 1; term <= 5; ++term) box.ConditionTerms(axis, bound, j, term) = values(p++);
      }
    }
  } else if (familyCode == kRhombohedralAxesFamily) {
    box.LowerLimit = {0.0f, 0.0f, 0.0f};
    box.UpperLimit = {1.0f, 1.0f, 1.0f};
  } else {
    box.LowerLimit = {0.0f, 0.0f, 0.0f};
    box.UpperLimit = {0.5f, familyCode == 1 ? 1.0f : 0.5f, familyCode == 1 || familyCode == 2 ? 1.0f : 0.5f};
  }
  for (int axis = 1; axis <= 3; ++axis) {
    box.LimitFractions(axis) = box.LowerLimit(axis);
    box.LimitFractions(axis + 3) = box.UpperLimit(axis);
  }

  // Grid points per edge: about 0.3 Angstrom apart, at least 4 and a multiple of 4 (the quotient in
  // single precision, so 30 Angstrom gives 99, then 96).
  for (int axis = 1; axis <= 3; ++axis) {
    const float quotient = WorkingCell(axis) / box.GridStep(axis);
    int n = static_cast<int>(quotient);
    if (n < 4) n = 4;
    while (n % 4 != 0) --n;
    box.GridPoints(axis) = static_cast<float>(n);
    box.GridStep(axis) = 1.0f;
    box.UpperLimit(axis) = box.UpperLimit(axis) * static_cast<float>(n);
    box.LowerLimit(axis) = box.LowerLimit(axis) * static_cast<float>(n);
  }

  int extent[4] = {0, 0, 0, 0};
  for (int axis = 1; axis <= 3; ++axis) extent[axis] = static_cast<int>(box.UpperLimit(axis));
  int shortest = 0;
  int smallest = shortestFrom;
  for (int axis = 1; axis <= 3; ++axis) {
    if (extent[axis] < smallest) {
      smallest = extent[axis];
      shortest = axis;
    }
  }
  // A box whose every extent reaches the search start: take a as the shortest axis, so that the
  // three axes stay a permutation.
  if (shortest == 0) shortest = 1;
  int longest = 0;
  for (int axis = 1; axis <= 3; ++axis) {
    if (axis != shortest && (longest == 0 || extent[axis] > extent[longest])) longest = axis;
  }
  box.LongestAxis = longest;
  box.MiddleAxis = 6 - shortest - longest;
}

}  // namespace

void SetAsymmetricUnitBoxes(int found, const FixedArray<float, kDataBaseValueCount>& values, int familyCode) {
  // The list's boxes of the R groups are drawn on hexagonal axes; on rhombohedral axes they would
  // cover a third of the cell, so those groups take the whole cell.
  const bool in_data_base = found >= 1 && familyCode != kRhombohedralAxesFamily;
  FillBox(AsymUnitBox, in_data_base, values, 1, familyCode, 10000);
  int patterson_start = 13;
  if (in_data_base) {
    for (int list = 1, p = 7; list <= 6; ++list) {
      const int count = static_cast<int>(values(p));
      patterson_start += 5 * count;
      p += 1 + 5 * count;
    }
  }
  FillBox(PattersonUnitBox, in_data_base, values, patterson_start, familyCode, 1000);
}

namespace {
const StartValue kStartValues[] = {DataBaseValues, AsymUnitBox, PattersonUnitBox};
}  // namespace

void ResetSpaceGroupDatabase() { RestoreStartValues(kStartValues); }

}  // namespace ket
