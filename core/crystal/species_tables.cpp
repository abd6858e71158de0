#include "core/crystal/species_tables.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "core/base/run_state_reset.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

int SpeciesCount = 0;
int SpeciesNonHydrogenCellCount = 0;
float SpeciesNonHydrogenAsuCount = 0.0f;

FixedArray<int, kSpeciesTableSize> SpeciesAtomicNumber;
FixedArray<int, kSpeciesTableSize> SpeciesCellCount;

FixedArray<float, 4, kSpeciesTableSize> SpeciesA;
FixedArray<float, 4, kSpeciesTableSize> SpeciesB;
FixedArray<float, kSpeciesTableSize> SpeciesC;
FixedArray<float, kSpeciesTableSize> SpeciesScatPower;
FixedArray<int, kSpeciesTableSize> SpeciesElectronFlag;

FixedArray<float, kSpeciesTableSize> SpeciesRadius;
FixedArray<float, kSpeciesTableSize> SpeciesSecondRadius;
FixedArray<float, kSpeciesTableSize> SpeciesMass;
FixedArray<float, kSpeciesTableSize> SpeciesFprime;
FixedArray<float, kSpeciesTableSize> SpeciesFdoublePrime;
FixedArray<float, kSpeciesTableSize> SpeciesMuRho;

FixedArray<std::string, kSpeciesTableSize> SpeciesSymbols;
FixedArray<int, kSpeciesTableSize> SpeciesSymbolCodes;
FixedArray<std::string, kSpeciesTableSize> SpeciesNames;

FixedArray<float, 2, kSpeciesTableSize, kSpeciesTableSize> SpeciesPairDistance;

float SpeciesWavelength = 0.0f;
int SpeciesRadiationModel = 0;
int SpeciesRadiationCode = 0;

std::array<SpeciesRecord, kSpeciesSlotCount> SpeciesRecordTable;
int CurrentDataSet = 0;

bool ValidSpeciesSlot(int dataset) { return dataset >= 0 && dataset < kSpeciesSlotCount; }

int SpeciesSymbolCode(std::string_view symbol) {
  std::uint32_t code = 0;
  for (int i = kSpeciesSymbolLength - 1; i >= 0; --i) {
    const char c = i < static_cast<int>(symbol.size()) ? symbol[i] : ' ';
    code = (code << 8) | static_cast<unsigned char>(c);
  }
  return std::bit_cast<int>(code);
}

std::string SpeciesSymbolFromCode(int code) {
  auto bits = std::bit_cast<std::uint32_t>(code);
  std::string symbol(kSpeciesSymbolLength, ' ');
  for (int i = 0; i < kSpeciesSymbolLength; ++i) {
    symbol[i] = static_cast<char>(bits & 0xffu);
    bits >>= 8;
  }
  return symbol;
}

int RadiationCodeOfWavelength(float wavelength) {
  if (std::fabs(wavelength - kCuKalphaWavelength) < 1e-4f) return 2;
  if (std::fabs(wavelength - kMoKalphaWavelength) < 1e-4f) return 1;
  return 3;
}

namespace {

// Copies every field between a record and the working tables, in either direction.
template <class Record>
void CopyRecordFields(Record& record, bool to_working) {
  auto move = [to_working](auto& field, auto& working) {
    if (to_working) {
      working = field;
    } else {
      field = working;
    }
  };
  move(record.SpeciesCount, SpeciesCount);
  move(record.NonHydrogenCount, SpeciesNonHydrogenCellCount);
  move(record.AtomicNumber, SpeciesAtomicNumber);
  move(record.CellCount, SpeciesCellCount);
  move(record.A, SpeciesA);
  move(record.B, SpeciesB);
  move(record.C, SpeciesC);
  move(record.ScatPower, SpeciesScatPower);
  move(record.ElectronFlag, SpeciesElectronFlag);
  move(record.Radius, SpeciesRadius);
  move(record.SecondRadius, SpeciesSecondRadius);
  move(record.Mass, SpeciesMass);
  move(record.Fprime, SpeciesFprime);
  move(record.FdoublePrime, SpeciesFdoublePrime);
  move(record.MuRho, SpeciesMuRho);
  move(record.PairDistance, SpeciesPairDistance);
  move(record.Wavelength, SpeciesWavelength);
  move(record.RadiationModel, SpeciesRadiationModel);
  move(record.Symbols, SpeciesSymbols);
  move(record.Names, SpeciesNames);
}

}  // namespace

void LoadSpeciesRecord() {
  if (!ValidSpeciesSlot(CurrentDataSet)) return;
  if (CurrentDataSet == 0 && SpeciesRecordTable[0].SpeciesCount == 0) SpeciesRecordTable[0] = SpeciesRecordTable[1];
  CopyRecordFields(SpeciesRecordTable[CurrentDataSet], true);

  SpeciesRadiationCode = RadiationCodeOfWavelength(SpeciesWavelength);
  int heavy = 0;
  for (int k = 1; k <= kSpeciesTableSize; ++k) {
    SpeciesSymbolCodes(k) = SpeciesSymbolCode(SpeciesSymbols(k));
    if (SpeciesAtomicNumber(k) > 1) heavy += SpeciesCellCount(k);
  }
  // Without a space group the multiplicity is 0; the count per cell is then the best there is.
  const int multiplicity = SymmetryData.FullOperatorCount > 0 ? SymmetryData.FullOperatorCount : 1;
  SpeciesNonHydrogenAsuCount = static_cast<float>(heavy) / static_cast<float>(multiplicity);
  LoadedDataStatus(data_flag::kCellContent) = 1;
}

void SaveSpeciesRecord() {
  if (!ValidSpeciesSlot(CurrentDataSet)) return;
  CopyRecordFields(SpeciesRecordTable[CurrentDataSet], false);
}

void StoreSpeciesRecord(std::span<const std::complex<float>> pairs, std::span<const float> radii) {
  if (!ValidSpeciesSlot(CurrentDataSet)) return;
  SpeciesRecord& record = SpeciesRecordTable[CurrentDataSet];
  const int n = std::clamp(SpeciesCount, 0, kSpeciesTableSize);
  record.SpeciesCount = n;
  for (int i = 1; i <= n; ++i) {
    record.Radius(i) = radii[i - 1];
    record.SecondRadius(i) = radii[kSpeciesTableSize + i - 1];
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) {
      const std::complex<float> w = pairs[(i - 1) + kSpeciesTableSize * (j - 1)];
      record.PairDistance(1, i, j) = w.real();
      record.PairDistance(2, i, j) = w.imag();
    }
  }
  LoadSpeciesRecord();
}

void ClearSpeciesRecordTable() { SpeciesRecordTable.fill(SpeciesRecord{}); }

// --- The 5860-byte record ---

namespace {

constexpr int kOffsetZ = 8;
constexpr int kOffsetCount = 80;
constexpr int kOffsetA = 152;
constexpr int kOffsetB = 440;
constexpr int kOffsetC = 728;
constexpr int kOffsetScatPower = 800;
constexpr int kOffsetElectronFlag = 872;
constexpr int kOffsetRadius = 944;
constexpr int kOffsetSecondRadius = 1016;
constexpr int kOffsetMass = 1088;
constexpr int kOffsetFprime = 1160;
constexpr int kOffsetFdoublePrime = 1520;
constexpr int kOffsetMuRho = 1880;
constexpr int kOffsetPairs = 1952;
constexpr int kOffsetWavelength = 4544;
constexpr int kOffsetModel = 4548;
constexpr int kOffsetSymbols = 4552;
constexpr int kOffsetNames = 4624;

void PutWord(std::span<std::uint8_t> bytes, int offset, std::uint32_t word) {
  for (int b = 0; b < 4; ++b) bytes[offset + b] = static_cast<std::uint8_t>((word >> (8 * b)) & 0xffu);
}
std::uint32_t GetWord(std::span<const std::uint8_t> bytes, int offset) {
  std::uint32_t word = 0;
  for (int b = 3; b >= 0; --b) word = (word << 8) | bytes[offset + b];
  return word;
}

// Walks the fields of a record in file order, handing each 4-byte value and each text to the
// visitor with its offset, so that writing and reading share one layout.
template <class Record, class Word, class Text>
void VisitRecordLayout(Record& r, Word&& word, Text&& text) {
  word(0, r.SpeciesCount);
  word(4, r.NonHydrogenCount);
  auto array = [&](int offset, auto& values) {
    for (long k = 0; k < values.size(); ++k) word(offset + 4 * static_cast<int>(k), values.flat(k));
  };
  array(kOffsetZ, r.AtomicNumber);
  array(kOffsetCount, r.CellCount);
  array(kOffsetA, r.A);
  array(kOffsetB, r.B);
  array(kOffsetC, r.C);
  array(kOffsetScatPower, r.ScatPower);
  array(kOffsetElectronFlag, r.ElectronFlag);
  array(kOffsetRadius, r.Radius);
  array(kOffsetSecondRadius, r.SecondRadius);
  array(kOffsetMass, r.Mass);
  array(kOffsetFprime, r.Fprime);
  array(kOffsetFdoublePrime, r.FdoublePrime);
  array(kOffsetMuRho, r.MuRho);
  array(kOffsetPairs, r.PairDistance);
  word(kOffsetWavelength, r.Wavelength);
  word(kOffsetModel, r.RadiationModel);
  for (int k = 1; k <= kSpeciesTableSize; ++k) {
    text(kOffsetSymbols + kSpeciesSymbolLength * (k - 1), kSpeciesSymbolLength, r.Symbols(k));
    text(kOffsetNames + kSpeciesNameLength * (k - 1), kSpeciesNameLength, r.Names(k));
  }
}

}  // namespace

void SpeciesRecordToBytes(const SpeciesRecord& record, std::span<std::uint8_t, kSpeciesRecordBytes> bytes) {
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  VisitRecordLayout(
      record, [&](int offset, const auto& value) { PutWord(bytes, offset, std::bit_cast<std::uint32_t>(value)); },
      [&](int offset, int width, const std::string& value) {
        for (int c = 0; c < width; ++c) {
          bytes[offset + c] = static_cast<std::uint8_t>(c < static_cast<int>(value.size()) ? value[c] : ' ');
        }
      });
}

void SpeciesRecordFromBytes(std::span<const std::uint8_t, kSpeciesRecordBytes> bytes, SpeciesRecord& record,
                            int& status) {
  const int n = std::bit_cast<int>(GetWord(bytes, 0));
  if (n < 0 || n > kSpeciesTableSize) {
    status = -1;
    return;
  }
  status = 0;
  VisitRecordLayout(
      record,
      [&](int offset, auto& value) {
        value = std::bit_cast<std::remove_reference_t<decltype(value)>>(GetWord(bytes, offset));
      },
      [&](int offset, int width, std::string& value) {
        value.assign(reinterpret_cast<const char*>(bytes.data()) + offset, width);
        value.erase(value.find_last_not_of(' ') + 1);
      });
}

void SpeciesRecordTableToBytes(std::span<std::uint8_t, kSpeciesRecordTableBytes> bytes) {
  for (int slot = 0; slot < kSpeciesSlotCount; ++slot) {
    SpeciesRecordToBytes(SpeciesRecordTable[slot],
                         bytes.subspan(static_cast<std::size_t>(slot) * kSpeciesRecordBytes).first<kSpeciesRecordBytes>());
  }
}

void SpeciesRecordTableFromBytes(std::span<const std::uint8_t, kSpeciesRecordTableBytes> bytes, int& status) {
  std::array<SpeciesRecord, kSpeciesSlotCount> restored;
  for (int slot = 0; slot < kSpeciesSlotCount; ++slot) {
    SpeciesRecordFromBytes(
        bytes.subspan(static_cast<std::size_t>(slot) * kSpeciesRecordBytes).first<kSpeciesRecordBytes>(),
        restored[slot], status);
    if (status != 0) return;
  }
  SpeciesRecordTable = restored;
}

namespace {
const StartValue kStartValues[] = {SpeciesCount,
                                   SpeciesNonHydrogenCellCount,
                                   SpeciesNonHydrogenAsuCount,
                                   SpeciesAtomicNumber,
                                   SpeciesCellCount,
                                   SpeciesA,
                                   SpeciesB,
                                   SpeciesC,
                                   SpeciesScatPower,
                                   SpeciesElectronFlag,
                                   SpeciesRadius,
                                   SpeciesSecondRadius,
                                   SpeciesMass,
                                   SpeciesFprime,
                                   SpeciesFdoublePrime,
                                   SpeciesMuRho,
                                   SpeciesSymbols,
                                   SpeciesSymbolCodes,
                                   SpeciesNames,
                                   SpeciesPairDistance,
                                   SpeciesWavelength,
                                   SpeciesRadiationModel,
                                   SpeciesRadiationCode,
                                   SpeciesRecordTable,
                                   CurrentDataSet};
}  // namespace

void ResetSpeciesTables() { RestoreStartValues(kStartValues); }

}  // namespace ket
