// Scattering data of the species of a data set, read from the installation's element data files
// into the data set's species record: Ket.xen (per element: Z, mass, radii, X-ray and electron
// Gaussian coefficients, Mo and Cu K-alpha anomalous terms, neutron scattering length, name),
// Ket.mac (X-ray mass attenuation against energy) and Ket.f12 (f1, f2 against energy) for other
// wavelengths. Then the species are ordered for neutron and electron data and the bond-distance
// windows of every pair derived.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/crystal/species_tables.hpp"

namespace ket {

// Full paths of the element data files, set at start by the installation check.
extern std::string XenFilePath;
extern std::string MacFilePath;
extern std::string F12FilePath;

// Points of every Ket.mac record and of every Ket.f12 record.
constexpr int kAttenuationPoints = 36;
constexpr int kAnomalousPoints = 910;
// Records that the readers look at, at most.
constexpr int kAttenuationRecords = 100;
constexpr int kAnomalousRecords = 92;
// hc in keV Angstrom: E(keV) = 12.398443 / lambda.
constexpr float kHcKeVAngstrom = 12.398443f;

// Reads and completes the species record of dataset (ReadSpeciesScatteringData, then
// FinishSpeciesRecord) and sets LoadedDataStatus flag 3 to 1 on success, else to 0.
void LoadSpeciesScatteringData(int dataset, int& status);
// Makes dataset current and fills its record for the species of the working tables
// (SpeciesCount, SpeciesSymbols, SpeciesCellCount), at the working tables' wavelength
// (SpeciesWavelength, which the caller sets) for the run's RadiationKind. positions(m) = the place of species m
// in the record (0 when not found). status -1 when Ket.xen cannot be opened or a species has no
// entry, and, with nothing changed, when dataset or SpeciesCount lies outside the data model.
void ReadSpeciesScatteringData(int dataset, std::span<int> positions, int& status);
// Orders the species of the current record by scattering length (neutrons) or zero-angle power
// (electrons) and sets the bond windows of every pair from the bond radii.
void FinishSpeciesRecord();
// The bond windows (PairDistance) of every pair of the record's species from their bond radii.
void SetSpeciesPairDistances(SpeciesRecord& record);
// Rereads the current data set: symbols back from their codes, read, finish, flag 3, load.
void ReloadSpeciesScatteringData(int& status);

// Shape-preserving (Fritsch-Carlson) piecewise cubic through the n points (x, y), x increasing,
// at X; value is written only for x(1) <= X < x(n).
void MonotoneCubicValue(int n, std::span<const float> x, std::span<const float> y, float X, float& value);

// mu/rho (cm^2/g) of the species at the wavelength from Ket.mac; 0 with a warning when the file,
// the species or the energy is missing (status -1).
void AttenuationAtWavelength(std::string_view symbol, float wavelength, float& mu_rho, int& status);
// f' and f'' of atomic number z at the wavelength from Ket.f12; 0 with a warning when the file,
// the element or the energy is missing (status -1).
void AnomalousTermsAtWavelength(int z, float wavelength, float& fprime, float& fdoubleprime, int& status);

// Scattering factor of species k (1-based, of the working species tables) at s2 = (sin(theta)/lambda)^2.
// For a species with the electron (Mott-Bethe) flag the X-ray factor f becomes
// 0.023934 (Z - f) / s2, which needs s2 > 0.
float ScatteringFactorAtS2(int k, float s2);

// The paths of the scattering files back to their bare names.
void ResetScatteringFilePaths();

}  // namespace ket
