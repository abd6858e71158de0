#include "core/data/normalisation/cell_content_input.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/data/normalisation/pseudo_translation_stats.hpp"
#include "core/data/reflections/reflection_merge.hpp"

namespace ket {

FixedArray<int, kMaxSpecies> ContentItemFlags;
float AsymmetricUnitAtoms = 0.0f;
float VolumePerLightAtom = 0.0f;
int CellAtomCount = 0;
float SigmaRatio = 0.0f;
float SigmaRatioCopy = 0.0f;
int EquivalentAtomCount = 0;
float VolumePerAtom = 0.0f;
float ProteinFraction = 0.0f;
float SolventFraction = 0.0f;
int SizeClassCopy = 0;

bool PossibleAtomCount(double count) { return count >= 0.0 && count <= kMaxSpeciesCellCount; }

bool PossibleAtomCount(float real, int integer) { return real >= 0.0f && PossibleAtomCount(integer); }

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
    if (!PossibleAtomCount(reals[0], integers[0])) {
      count = -2;
      return;
    }
    SpeciesCellCount(i) = integers[0];
    if (mark_mode == 1) flags(i) = 1;

    TakeFirstWord(text, rest_length, word, word_length);
    if (rest_length < 0) return;
  }
}

namespace {

// The atoms of all species in the cell, held within the int range whatever the counts.
int CellAtomTotal() {
  long total = 0;
  for (int k = 1; k <= SpeciesCount; ++k) total += SpeciesCellCount(k);
  return static_cast<int>(std::clamp<long>(total, INT_MIN, INT_MAX));
}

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
        long light_atoms = 0;
        for (int k = 1; k <= SpeciesCount; ++k)
          if (SpeciesAtomicNumber(k) >= 2 && SpeciesAtomicNumber(k) <= 16) light_atoms += SpeciesCellCount(k);
        const float mass = 14.0f * static_cast<float>(light_atoms);
        VolumePerLightAtom = CellMetric.Volume / mass;
        ProteinFraction = 1.23f / VolumePerLightAtom;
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

int StrongReflectionCount(float asymmetric_atoms, int operator_count) {
  // Held at half the int range: the largest contents give more, and the sums below must not wrap.
  int n = TruncateInto(4.5f * asymmetric_atoms + 100.5f, 0, INT_MAX / 2);
  if (operator_count == 1) n += 50;
  const int m = std::min(100, 4000 - n);
  n += m / 2;
  if (asymmetric_atoms <= 200.0f) n = std::max(n, static_cast<int>(std::lround(7.0f * asymmetric_atoms)));
  return n;
}

void ProcessCellContent(int flag, int& status) {
  const int out = OutputUnit;
  if (SpeciesCount <= 0) {
    UnitWriteLine(out, "");
    UnitWriteLine(out, " Warning : unit cell content not supplied.");
    StructureType = 4;
    return;
  }
  const bool electron = RadiationKind == 2;
  const bool neutron = RadiationKind == 1;
  const float c = SymmetryData.LatticeMultiplicity;
  const int n_op = SymmetryData.OperatorCount;
  const float positions = static_cast<float>((SymmetryData.Centrosymmetric + 1) * n_op) * c;
  CellAtomCount = CellAtomTotal();

  // Moments of the electron scattering factors averaged over the data, or of Z.
  auto moments = [](bool of_electrons, double& sigma2, double& sigma3) {
    sigma2 = 0.0;
    sigma3 = 0.0;
    for (int k = 1; k <= SpeciesCount; ++k) {
      const float f = of_electrons ? ElectronScatteringMeans(k) : static_cast<float>(SpeciesAtomicNumber(k));
      const float n = static_cast<float>(SpeciesCellCount(k));
      sigma2 += n * f * f;
      sigma3 += n * f * f * f;
    }
  };
  double sigma2 = 0.0;
  double sigma3 = 0.0;
  if (electron) {
    moments(true, sigma2, sigma3);
    SigmaRatio = static_cast<float>(sigma3 / std::pow(sigma2, 1.5));
    AsymmetricUnitAtoms = static_cast<float>(CellAtomCount) / positions;
    nstr = StrongReflectionCount(AsymmetricUnitAtoms, n_op);
  }
  for (int k = 1; k <= SpeciesCount; ++k)
    if (!SpeciesSymbols(k).empty()) ToUpperCase(SpeciesSymbols(k), 1);

  if (neutron) {
    WriteFormatted(out, "(/,37X,\"Neutron data\",/,18X,\" Unit cell contents and scattering factor constants\",/)", {});
  } else {
    WriteFormatted(out, "(/,26X,\"Unit cell contents\",/)", {});
  }
  const std::string header = "    Atom      Symbol   Number in cell   Atomic Number   Weight";
  if (neutron) UnitWriteLine(out, header + "   Radius    f");
  else if (electron) UnitWriteLine(out, header + "   Radius   Z-eff.");
  else UnitWriteLine(out, header + "      Mu/rho   Radius");
  for (int k = 1; k <= SpeciesCount; ++k) {
    const std::string name = SpeciesNames(k);
    const std::string symbol = SpeciesSymbols(k);
    if (neutron || electron) {
      const float value = electron ? ElectronScatteringMeans(k) : SpeciesC(k);
      WriteFormatted(out, "(2X,A12,2X,A4,I11,I16,5X,F9.3,3F9.3)",
                     {std::string_view(name), std::string_view(symbol), SpeciesCellCount(k), SpeciesAtomicNumber(k),
                      SpeciesMass(k), SpeciesRadius(k), value});
    } else {
      WriteFormatted(out, "(2X,A12,2X,A4,I11,I16,5X,F9.3,F12.3,F9.3)",
                     {std::string_view(name), std::string_view(symbol), SpeciesCellCount(k), SpeciesAtomicNumber(k),
                      SpeciesMass(k), SpeciesMuRho(k), SpeciesRadius(k)});
    }
  }
  if (!neutron) {
    const std::string_view kind = electron ? "Electron" : "X-ray";
    WriteFormatted(out,
                   "(/,24X,A,\" Scattering factor constants\",/,/,9X,\"a(1)\",4X,\"b(1)\",4X,\"a(2)\",4X,"
                   "\"b(2)\",4X,\"a(3)\",4X,\"b(3)\",4X,\"a(4)\",4X,\"b(4)\",4X,\" c\",5X,\" f' \",4X,' f\" ')",
                   {kind});
    bool mott_bethe = false;
    for (int k = 1; k <= SpeciesCount; ++k) {
      const bool flagged = SpeciesElectronFlag(k) != 0;
      mott_bethe = mott_bethe || flagged;
      const std::string symbol = SpeciesSymbols(k);
      WriteFormatted(out, "(\" \",A4,11F8.3,2X,A3)",
                     {std::string_view(symbol), SpeciesA(1, k), SpeciesB(1, k), SpeciesA(2, k), SpeciesB(2, k),
                      SpeciesA(3, k), SpeciesB(3, k), SpeciesA(4, k), SpeciesB(4, k), SpeciesC(k), SpeciesFprime(k),
                      SpeciesFdoublePrime(k), std::string_view(flagged ? "(*)" : "   ")});
    }
    WriteFormatted(out, "(/,20X,\"f = sum (  a(i) * exp(-b(i)*s2)  )  i=1,4 + c\",\" + f'\")", {});
    if (mott_bethe)
      WriteFormatted(out,
                     "(/,20X,\"(*)  Mott-Bethe formula has been used:\",/,20X,"
                     "\"        f(e) = 0.023934 * (Z-f) / s2\",/)",
                     {});
  }
  UnitWriteLine(out, " ");

  float mass = 0.0f;
  float f000 = 0.0f;
  for (int k = 1; k <= SpeciesCount; ++k) {
    mass += static_cast<float>(SpeciesCellCount(k)) * SpeciesMass(k);
    f000 += static_cast<float>(SpeciesCellCount(k)) * static_cast<float>(SpeciesAtomicNumber(k));
  }
  const float density = mass / (CellMetric.Volume * 0.602f);
  float mu = 0.0f;
  if (CellAtomCount > 0 && mass > 0.0f) {
    float sum = 0.0f;
    for (int k = 1; k <= SpeciesCount; ++k)
      sum += static_cast<float>(SpeciesCellCount(k)) * SpeciesMass(k) / mass * SpeciesMuRho(k);
    mu = 0.1f * density * sum;
  }
  WriteFormatted(out, "(20X,\"Density(calc) (Mg/m^3) (g/cm^3) =\",F12.3)", {density});
  WriteFormatted(out, "(20X,\"F(000)                          =\",I12,/,20X,\"Absorpt coefficient mu(mm^-1)   =\",F12.3)",
                 {static_cast<long>(f000), mu});

  moments(electron && ElectronScatteringMeans(1) > 0.0f, sigma2, sigma3);
  const float r = static_cast<float>(sigma3 / std::pow(sigma2, 1.5));
  if (c > 0.5f) {
    AsymmetricUnitAtoms = static_cast<float>(CellAtomCount) / positions;
    StructureSizeClass();
    SigmaRatio = r * std::sqrt(c);
    SigmaRatioCopy = SigmaRatio;
    // A content without scattering power has no equivalent atoms.
    const float equal_atoms = 1.0f / (SigmaRatio * SigmaRatio) + 0.5f;
    EquivalentAtomCount = equal_atoms < static_cast<float>(INT_MAX) ? static_cast<int>(equal_atoms) : 0;
    if (electron && flag == 0) EquivalentAtomCount = 0;
  } else {
    SigmaRatio = r;
  }

  if (CellAtomCount < 1) {
    UnitWriteLine(out, "");
    UnitWriteLine(out, " ERROR : not enough atoms supplied !!!");
    status = -1;
    return;
  }
  VolumePerAtom = CellMetric.Volume / static_cast<float>(CellAtomCount);
  if (c > 0.5f)
    WriteFormatted(out,
                   "(/,20X,\"Number of atoms in asymmetric unit = \",F8.2,/,13X,"
                   "\"Equivalent number of equal atoms in primitive cell =\",I6,/,30X,\"Volume per atom =\",F12.2,/)",
                   {AsymmetricUnitAtoms, EquivalentAtomCount, VolumePerAtom});
}

namespace {
const StartValue kStartValues[] = {ContentItemFlags, AsymmetricUnitAtoms, VolumePerLightAtom,  CellAtomCount,
                                   SigmaRatio,       SigmaRatioCopy,      EquivalentAtomCount, VolumePerAtom,
                                   ProteinFraction,  SolventFraction,     SizeClassCopy};
}  // namespace

void ResetCellContentInput() { RestoreStartValues(kStartValues); }

}  // namespace ket
