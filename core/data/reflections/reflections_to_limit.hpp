// The symmetry-unique reflections of a cell and the current space group between two limits of
// s2 = (sin(theta)/lambda)^2, as reflection records sorted by 2-theta: what two models are compared
// on when no reflection data are loaded.
#pragma once

#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/reflection_record.hpp"

namespace ket {

// Wavelength that expresses s2 as 2-theta in the generated records (Cu K-alpha1, Angstrom).
constexpr float kGeneratorWavelength = 1.54056f;
// Generation stops at this many reflections; the list grows in steps of kGeneratedRecordStep.
constexpr int kMaxGeneratedReflections = 50000;
constexpr int kGeneratedRecordStep = 3000;
// Indices run over -100..100 on every axis.
constexpr int kGeneratorIndexLimit = 100;

// 2 asin(min(1, lambda sqrt(s2))) in degrees at kGeneratorWavelength.
float TwoThetaFromS2(float s2);

// Records of the unique reflections with s2min <= s2 <= s2max of the cell (a, b, c, alpha, beta,
// gamma) in the current space group (SymmetryData). crystalSystem, the group's FamilyCode:
// 1 triclinic, 2 monoclinic, 3 orthorhombic, 4 tetragonal, 5 trigonal and hexagonal, 6 cubic,
// 7 rhombohedral axes (any other code searches the whole sphere); symbol: the group's
// 16-character symbol, whose characters 3 and 5 tell the unique axis of a monoclinic group. Every
// record holds the representative of its equivalents (the greatest index of the set and its
// Friedel mates), its multiplicity, s2, 2-theta, the phase restriction in phaseRef (1 acentric,
// 2-12 (code - 1) 15 degrees or that + 180, 13 0 or 180) and an identity number
// |40401 h + 201 k + l + 20200| in phase. Systematic absences and (0, 0, 0) are left out. count:
// the records; largest: the largest |index| per axis over the records and all their equivalents
// (with none, the axis' start index).
void GenerateReflectionsToLimit(float s2min, float s2max, const FixedArray<float, 6>& cell, std::string_view symbol,
                                int crystalSystem, ReflectionRecordList& records, int& count,
                                FixedArray<int, 3>& largest);

}  // namespace ket
