#include "core/files/model_structure_factors.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/services/run_values.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_removal.hpp"

namespace ket {

void ReflectionsToRecords(ReflectionRecordList& records) {
  ResizeArray64(records, nrefl, false);
  for (int i = 1; i <= nrefl; ++i) {
    ReflectionRecord r;
    r.h = MillerIndices(1, i);
    r.k = MillerIndices(2, i);
    r.l = MillerIndices(3, i);
    r.multiplicity = Multiplicity(i);
    r.s2 = ReflectionS2(i);
    r.fObs = Fobs(i);
    r.phase = Phase(i);
    r.phaseRef = ReferencePhase(i);
    records(i) = r;
  }
}

int ReflectionRecordCount(const ReflectionRecordList& records) {
  return records.allocated() ? static_cast<int>(records.size()) : 0;
}

namespace {

// One stored operator applied to the reflection: h' = h R (a row vector times the matrix) and the
// phase shift h t.
struct RotatedIndices {
  float H = 0.0f;
  float K = 0.0f;
  float L = 0.0f;
  float shift = 0.0f;
};

int SpeciesNumber(const ATOM_TYPE& atom) { return std::abs(atom.spcode / 10000); }

// Whole degrees 0..359 of atan2(b, a): -180 and 180 both give 180.
int WholeDegreePhase(float b, float a) {
  return static_cast<int>(std::atan2(b, a) * RadiansToDegrees + 360.0f + 0.5f) % 360;
}

}  // namespace

void SumStructureFactors(ReflectionRecordList& records, const AtomArray& atoms, StructureFactorSum sum) {
  const int nrecords = ReflectionRecordCount(records);
  if (nrecords == 0) return;
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  const int nops = sym.OperatorCount;
  const bool centric = sym.Centrosymmetric != 0;
  const float mc = sym.LatticeMultiplicity;
  const int natoms = AtomCount(atoms);
  std::vector<RotatedIndices> rotated(static_cast<std::size_t>(nops));
  std::vector<float> f(static_cast<std::size_t>(SpeciesCount) + 1, 0.0f);

  for (int r = 1; r <= nrecords; ++r) {
    ReflectionRecord& rec = records(r);
    const float h = static_cast<float>(rec.h);
    const float k = static_cast<float>(rec.k);
    const float l = static_cast<float>(rec.l);
    const float s2 = rec.s2;
    for (int op = 1; op <= nops; ++op) {
      RotatedIndices& t = rotated[static_cast<std::size_t>(op - 1)];
      t.H = h * static_cast<float>(sym.Rotation(op, 1, 1)) + k * static_cast<float>(sym.Rotation(op, 2, 1)) +
            l * static_cast<float>(sym.Rotation(op, 3, 1));
      t.K = h * static_cast<float>(sym.Rotation(op, 1, 2)) + k * static_cast<float>(sym.Rotation(op, 2, 2)) +
            l * static_cast<float>(sym.Rotation(op, 3, 2));
      t.L = h * static_cast<float>(sym.Rotation(op, 1, 3)) + k * static_cast<float>(sym.Rotation(op, 2, 3)) +
            l * static_cast<float>(sym.Rotation(op, 3, 3));
      t.shift = h * sym.Translation(op, 1) + k * sym.Translation(op, 2) + l * sym.Translation(op, 3);
    }
    for (int j = 1; j <= SpeciesCount; ++j) f[static_cast<std::size_t>(j)] = ScatteringFactorAtS2(j, s2);

    float A = 0.0f;
    float B = 0.0f;
    for (int n = 1; n <= natoms; ++n) {
      const ATOM_TYPE& atom = atoms(n);
      // A species outside the table (a peak's, or a code left from another table) has no
      // scattering factor here: the atom adds nothing rather than reading past the table.
      const int s = SpeciesNumber(atom);
      const float fs = s >= 1 && s <= SpeciesCount ? f[static_cast<std::size_t>(s)] : 0.0f;
      float w = fs * mc * atom.occ * atom.sitefac;
      const bool aniso = sum == StructureFactorSum::Anisotropic && atom.aniso[0] > 0.0f;
      if (!aniso) w = w * std::exp(-atom.biso * s2);
      const float* beta = atom.aniso;
      float atomA = 0.0f;
      float atomB = 0.0f;
      for (const RotatedIndices& t : rotated) {
        const float phi = TwoPi * (t.H * atom.xyz[0] + t.K * atom.xyz[1] + t.L * atom.xyz[2] + t.shift);
        if (sum == StructureFactorSum::CentricShortcut && centric) {
          atomA = atomA + std::cos(phi);
          continue;
        }
        float T = 1.0f;
        if (aniso) {
          T = std::exp(-(t.H * t.H * beta[0] + t.K * t.K * beta[1] + t.L * t.L * beta[2] + 2.0f * t.H * t.K * beta[3] +
                         2.0f * t.H * t.L * beta[4] + 2.0f * t.K * t.L * beta[5]));
        }
        atomA = atomA + T * std::cos(phi);
        atomB = atomB + T * std::sin(phi);
      }
      if (centric && sum != StructureFactorSum::CentricShortcut) {
        atomA = 2.0f * atomA;
        atomB = 0.0f;
      }
      A = A + w * atomA;
      B = B + w * atomB;
    }

    if (sum == StructureFactorSum::CentricShortcut && centric) {
      rec.fCalc = std::abs(2.0f * A);
      rec.phase = A >= 0.0f ? 0 : 180;
    } else {
      rec.fCalc = std::sqrt(A * A + B * B);
      rec.phase = WholeDegreePhase(B, A);
    }
  }
}

void StructureFactorsOverSymmetry(ReflectionRecordList& records, const AtomArray& atoms) {
  SumStructureFactors(records, atoms, StructureFactorSum::CentricShortcut);
}

void StructureFactorsAnisotropic(ReflectionRecordList& records, const AtomArray& atoms) {
  SumStructureFactors(records, atoms, StructureFactorSum::Anisotropic);
}

void ModelStructureFactors(ReflectionRecordList& records, const AtomArray& atoms, std::optional<bool> anisotropic) {
  const auto summation = anisotropic.value_or(false) ? StructureFactorsAnisotropic : StructureFactorsOverSymmetry;
  bool unassigned = false;
  for (int n = 1; n <= AtomCount(atoms); ++n) unassigned = unassigned || atoms(n).spcode == 0;
  if (!unassigned) {
    summation(records, atoms);
    return;
  }
  AtomArray assigned;
  AssignAtomArray(assigned, atoms);
  ExtractAtomSubset(assigned, SpeciesCodeColumn(assigned), 0);
  if (AtomCount(assigned) > 0) {
    summation(records, assigned);
    return;
  }
  for (int r = 1; r <= ReflectionRecordCount(records); ++r) {
    records(r).fCalc = 0.0f;
    records(r).phase = 0;
  }
}

}  // namespace ket
