#include "core/base/species_tables.hpp"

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

}  // namespace ket
