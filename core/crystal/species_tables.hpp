// The atomic species of each data set and the working copy the rest of the core reads.
//
// SpeciesRecordTable keeps one SpeciesRecord per data set (slots 0..5). The working species
// tables below are a copy of the current data set's record (CurrentDataSet), loaded by
// LoadSpeciesRecord and written back by SaveSpeciesRecord, with a few derived values. Species are
// numbered 1..18 in every per-species array.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// Room for species in every table.
constexpr int kSpeciesTableSize = 18;
// Data-set slots of the record table, numbered 0..kSpeciesSlotCount-1.
constexpr int kSpeciesSlotCount = 6;
// Size of one record and of the whole table in the saved run state.
constexpr int kSpeciesRecordBytes = 5860;
constexpr int kSpeciesRecordTableBytes = kSpeciesSlotCount * kSpeciesRecordBytes;
// Widths of the texts of a record.
constexpr int kSpeciesSymbolLength = 4;
constexpr int kSpeciesNameLength = 12;
// Wavelengths that select the tabulated anomalous terms, Angstrom.
constexpr float kMoKalphaWavelength = 0.71073f;
constexpr float kCuKalphaWavelength = 1.54178f;

// --- Working species tables (WorkingSpeciesTables) ---
// The current record's fields as separate run-wide arrays, which is how the rest of the core
// reads them.

// Number of species of the current data set (at most kSpeciesTableSize).
extern int SpeciesCount;
// Non-hydrogen atoms in the cell (sum of the counts of species with atomic number above 1).
extern int SpeciesNonHydrogenCellCount;
// Non-hydrogen atoms per asymmetric unit: the cell count over the general multiplicity.
extern float SpeciesNonHydrogenAsuCount;

extern FixedArray<int, kSpeciesTableSize> SpeciesAtomicNumber;  // Z
extern FixedArray<int, kSpeciesTableSize> SpeciesCellCount;     // atoms of the species in the cell

// Scattering factor f = a1 exp(-b1 s2) + ... + a4 exp(-b4 s2) + c, s2 = (sin(theta)/lambda)^2.
extern FixedArray<float, 4, kSpeciesTableSize> SpeciesA;  // a(1..4, k)
extern FixedArray<float, 4, kSpeciesTableSize> SpeciesB;  // b(1..4, k)
extern FixedArray<float, kSpeciesTableSize> SpeciesC;     // c(k); the neutron scattering length for neutrons
// Scattering power at zero angle: Z for X-rays and electrons, the scattering length for neutrons.
extern FixedArray<float, kSpeciesTableSize> SpeciesScatPower;
// Electron flag (Mott-Bethe): 1 when the species has no electron coefficients of its own, so that
// its electron scattering factor comes from the Mott-Bethe formula applied to its X-ray ones.
extern FixedArray<int, kSpeciesTableSize> SpeciesElectronFlag;

extern FixedArray<float, kSpeciesTableSize> SpeciesRadius;        // bond radius, Angstrom
extern FixedArray<float, kSpeciesTableSize> SpeciesSecondRadius;  // second radius, Angstrom
extern FixedArray<float, kSpeciesTableSize> SpeciesMass;          // atomic mass
extern FixedArray<float, kSpeciesTableSize> SpeciesFprime;        // f' at the data set's wavelength
extern FixedArray<float, kSpeciesTableSize> SpeciesFdoublePrime;  // f'' at the wavelength
extern FixedArray<float, kSpeciesTableSize> SpeciesMuRho;         // mass attenuation mu/rho, cm^2/g

// Symbols of 4 characters, and each symbol's four characters taken as one 4-byte integer code.
extern FixedArray<std::string, kSpeciesTableSize> SpeciesSymbols;
extern FixedArray<int, kSpeciesTableSize> SpeciesSymbolCodes;
// Names of 12 characters.
extern FixedArray<std::string, kSpeciesTableSize> SpeciesNames;

// Bond windows: SpeciesPairDistance(1, i, j) the shortest and (2, i, j) the longest bonded
// distance of species i and j.
extern FixedArray<float, 2, kSpeciesTableSize, kSpeciesTableSize> SpeciesPairDistance;

extern float SpeciesWavelength;      // lambda, Angstrom
extern int SpeciesRadiationModel;    // 0 X-ray, 1 neutron, 2 electron
extern int SpeciesRadiationCode;     // 1 Mo K-alpha, 2 Cu K-alpha, 3 other wavelength

// --- Species record table ---

// The species of one data set. Texts hold at most their width (symbol 4, name 12 characters).
struct SpeciesRecord {
  int SpeciesCount = 0;
  int NonHydrogenCount = 0;
  FixedArray<int, kSpeciesTableSize> AtomicNumber;
  FixedArray<int, kSpeciesTableSize> CellCount;
  FixedArray<float, 4, kSpeciesTableSize> A;
  FixedArray<float, 4, kSpeciesTableSize> B;
  FixedArray<float, kSpeciesTableSize> C;
  FixedArray<float, kSpeciesTableSize> ScatPower;
  FixedArray<int, kSpeciesTableSize> ElectronFlag;
  FixedArray<float, kSpeciesTableSize> Radius;
  FixedArray<float, kSpeciesTableSize> SecondRadius;
  FixedArray<float, kSpeciesTableSize> Mass;
  FixedArray<float, kSpeciesTableSize> Fprime;
  FixedArray<float, kSpeciesTableSize> FdoublePrime;
  FixedArray<float, kSpeciesTableSize> MuRho;
  FixedArray<float, 2, kSpeciesTableSize, kSpeciesTableSize> PairDistance;
  float Wavelength = 0.0f;
  int RadiationModel = 0;
  FixedArray<std::string, kSpeciesTableSize> Symbols;
  FixedArray<std::string, kSpeciesTableSize> Names;
};

// Slots 0..5, one per data set; slot 0 stands for the current data set when nothing more specific
// was stored.
extern std::array<SpeciesRecord, kSpeciesSlotCount> SpeciesRecordTable;
// The data set whose slot is in use (0..5), shared by the whole core.
extern int CurrentDataSet;

// A data-set index that names a slot of the table.
bool ValidSpeciesSlot(int dataset);
// The four characters of a symbol (blank-padded) as one little-endian 4-byte integer, and back.
int SpeciesSymbolCode(std::string_view symbol);
std::string SpeciesSymbolFromCode(int code);
// 2 within 1e-4 of Cu K-alpha, else 1 within 1e-4 of Mo K-alpha, else 3.
int RadiationCodeOfWavelength(float wavelength);

// Copies the record of the current data set into the working tables, with the derived values,
// and marks the species present in LoadedDataStatus. An empty slot 0 first takes a copy of slot
// 1. Does nothing when CurrentDataSet names no slot.
void LoadSpeciesRecord();
// Copies every working table back into the record of the current data set.
void SaveSpeciesRecord();
// Writes the working species count, the first n bond radii (radii 1..n) and second radii (radii
// 19..18+n), and the bond windows of the first n x n pairs (real part the shortest, imaginary
// part the longest distance; pairs 18 x 18, i varying fastest) into the current record, then
// loads it.
void StoreSpeciesRecord(std::span<const std::complex<float>> pairs, std::span<const float> radii);

// Zeroes every slot (the state at the start of a run).
void ClearSpeciesRecordTable();

// The saved-run-state form: one record of 5860 bytes, and the whole table of six records.
// Little-endian, reals IEEE single, texts blank-padded ASCII, reserved bytes zero.
void SpeciesRecordToBytes(const SpeciesRecord& record, std::span<std::uint8_t, kSpeciesRecordBytes> bytes);
// status 0, or -1 when the species count lies outside 0..18 (record left unchanged).
void SpeciesRecordFromBytes(std::span<const std::uint8_t, kSpeciesRecordBytes> bytes, SpeciesRecord& record,
                            int& status);
void SpeciesRecordTableToBytes(std::span<std::uint8_t, kSpeciesRecordTableBytes> bytes);
// Restores all six slots; when any record is out of range the table is left as it was and
// status is -1.
void SpeciesRecordTableFromBytes(std::span<const std::uint8_t, kSpeciesRecordTableBytes> bytes, int& status);

// No species declared: every species table and its counts back to their definitions.
void ResetSpeciesTables();

}  // namespace ket
