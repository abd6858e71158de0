// WorkingSpeciesTables: the species of the current data set's cell content, as the rest of
// the core reads them. They are a copy of the current data set's species record (loaded and saved
// back by the species-record routines) with a few derived values. Species are numbered 1..18.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// Room for species in every table.
constexpr int kSpeciesTableSize = 18;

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
// Electron flag (Mott-Bethe): above 0 when the species' electron scattering factor comes from the
// Mott-Bethe formula applied to its X-ray coefficients.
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

}  // namespace ket
