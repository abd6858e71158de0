#include "core/data/cell_content_input.hpp"

#include <span>

#include "core/base/cell_metric.hpp"
#include "core/base/number_parse.hpp"
#include "core/base/run_parameters.hpp"
#include "core/base/species_tables.hpp"
#include "core/base/words.hpp"

namespace ket {

FixedArray<int, kMaxSpecies> ContentItemFlags;
float AsymmetricUnitAtoms = 0.0f;
float MatthewsVolume = 0.0f;
float ProteinFraction = 0.0f;
float SolventFraction = 0.0f;
int SizeClassCopy = 0;

void ParseCellContent(std::string& text, std::string& word, FixedArray<int, kMaxSpecies>& flags, int mark_mode,
                      int& count) {
  count = 0;
  for (int i = 1; i <= kMaxSpecies; ++i) {
    int rest_length = 0;
    int word_length = 0;
    TakeFirstWord(text, rest_length, word, word_length);
    if (rest_length < 0) {
      count = -1;
      return;
    }
    count = count + 1;
    const std::string symbol = word.substr(0, kSpeciesSymbolLength);
    SpeciesSymbolCodes(i) = SpeciesSymbolCode(symbol);
    SpeciesSymbols(i) = symbol;

    std::string number = text;
    float reals[1] = {};
    int integers[1] = {};
    int read = 0;
    int request = 1;
    ReadNumbersFromText(number, reals, integers, read, request);
    if (request < 0 || read < 1) {
      count = -1;
      return;
    }
    SpeciesCellCount(i) = integers[0];
    if (mark_mode == 1) flags(i) = 1;

    TakeFirstWord(text, rest_length, word, word_length);
    if (rest_length < 0) return;
  }
}

namespace {

// Sets a normalisation switch only while the user left it automatic.
void SetAutomatic(int request, int& value, int setting) {
  if (request < 0) value = setting;
}

}  // namespace

int StructureSizeClass() {
  const double n = AsymmetricUnitAtoms;
  if (SizeGiven < 0) {
    if (n <= 5.0) StructureType = 1;
    else if (n > 5.0 && n <= 80.0) StructureType = 2;
    else if (n > 80.0 && n <= 300.0) StructureType = 3;
    else if (n > 300.0 && n <= 600.0) StructureType = 4;
    else if (n > 600.0 && n <= 1000.0) StructureType = 5;
    else if (n > 1000.0 && n <= 1750.0) StructureType = 6;
    else if (n > 1750.0) StructureType = 7;
    if (RadiationKind == 2 && StructureType == 1) StructureType = 2;
  }

  if (NormalisationDefaultsSet != 1) {
    NormalisationDefaultsSet = 1;
    if (RadiationKind == 2 || DataKind != 0) {
      SetAutomatic(RenormalisationRequest, RenormalisationSwitch, -1);
      SetAutomatic(LowAngleCorrectionRequest, LowAngleCorrectionSwitch, -1);
    } else {
      const int renormalise = n < 200.0 ? -1 : 1;
      const int correct = n < 300.0 ? -1 : 1;
      SetAutomatic(RenormalisationRequest, RenormalisationSwitch, renormalise);
      SetAutomatic(LowAngleCorrectionRequest, LowAngleCorrectionSwitch, correct);

      if (StructureType >= 3) {
        int light_atoms = 0;
        for (int k = 1; k <= SpeciesCount; ++k)
          if (SpeciesAtomicNumber(k) >= 2 && SpeciesAtomicNumber(k) <= 16) light_atoms += SpeciesCellCount(k);
        const float mass = 14.0f * static_cast<float>(light_atoms);
        MatthewsVolume = CellMetric.Volume / mass;
        ProteinFraction = 1.23f / MatthewsVolume;
        SolventFraction = 1.0f - ProteinFraction;
        if (SizeGiven < 0) {
          if (SolventFraction > 0.2f && n > 200.0 && StructureType == 3) {
            StructureType = 4;
            SetAutomatic(RenormalisationRequest, RenormalisationSwitch, 1);
            SetAutomatic(LowAngleCorrectionRequest, LowAngleCorrectionSwitch, 1);
          } else if (SolventFraction <= 0.2f && StructureType > 3) {
            StructureType = 3;
            SetAutomatic(RenormalisationRequest, RenormalisationSwitch, 1);
            SetAutomatic(LowAngleCorrectionRequest, LowAngleCorrectionSwitch, -1);
          }
        }
      }
      if (StructureType < 3) {
        SolventFraction = 0.0f;
        ProteinFraction = 1.0f;
      }

      if (ProteinSetting == -1 && n > 300.0) {
        StructureType = 3;
        SetAutomatic(RenormalisationRequest, RenormalisationSwitch, -1);
        SetAutomatic(LowAngleCorrectionRequest, LowAngleCorrectionSwitch, -1);
      } else if (ProteinSetting == 1 && n < 600.0) {
        StructureType = 4;
        SetAutomatic(RenormalisationRequest, RenormalisationSwitch, 1);
        if (SolventFraction > 0.1f) SetAutomatic(LowAngleCorrectionRequest, LowAngleCorrectionSwitch, 1);
      }
    }
  }
  SizeClassCopy = StructureType;
  return StructureType;
}

}  // namespace ket
