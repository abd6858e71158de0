// Absence statistics of the reflection index classes: for every Laue class of the crystal system
// under test the reflections are expanded to their equivalents, sorted into the 13 index classes
// (axes, zones, diagonal zones) and, for each reflection condition of a class, the values of the
// reflections the condition allows and forbids are gathered. A systematic absence shows as
// forbidden reflections that are weak beside the allowed ones.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"

namespace ket {

constexpr int kClasses = kReflectionClassCount;      // 13
constexpr int kConditions = kReflectionConditionCount;  // 8
template <class T>
using ClassConditionTable = FixedArray<T, kClasses, kConditions>;

// Per index class c.
extern FixedArray<int, kClasses> SubsetCount;   // reflections whose first equivalent is in c
extern FixedArray<float, kClasses> ClassWeight;
extern FixedArray<float, kClasses> ClassMean;   // mean value once finished
extern FixedArray<int, kClasses> ConditionCount;  // conditions finished; carries over between classes

// Per (class, condition): the forbidden reflections.
extern ClassConditionTable<int> ForbiddenTally;
extern ClassConditionTable<float> ForbiddenCount;
extern ClassConditionTable<float> ForbiddenMean;
extern ClassConditionTable<float> ForbiddenWeightedSum;
extern ClassConditionTable<float> ForbiddenWeight;
extern ClassConditionTable<float> ForbiddenRatio;
extern ClassConditionTable<float> ForbiddenMax;
extern ClassConditionTable<float> ForbiddenMin;
extern ClassConditionTable<int> StrongViolationCount;
extern ClassConditionTable<int> StrongViolationTally;
extern ClassConditionTable<float> StrongViolationMean;
// ... and the allowed ones.
extern ClassConditionTable<int> AllowedTally;
extern ClassConditionTable<float> AllowedCount;
extern ClassConditionTable<float> AllowedMean;
extern ClassConditionTable<float> AllowedWeightedSum;
extern ClassConditionTable<float> AllowedWeight;
extern ClassConditionTable<float> AllowedRatio;
extern ClassConditionTable<float> AbsenceRatio;  // ForbiddenRatio / AllowedRatio, 0.5 without allowed
// Working copy of the condition texts printed by the listing, and the element each reveals.
extern ClassConditionTable<std::string> ListedConditions;
extern ClassConditionTable<float> SymmetryElementIndex;

// Electron data: value of reflection r when forbidden by (c, j) at d > 1.1 A; (c, j, r).
extern Array<float, 3> ElectronValueTable;

extern float LaueProbability;     // probability of the Laue class under test
extern int PseudoTranslationFlag;  // 1: the corrected second pass is considered (electron data)

// The reflection being recorded: its value, number, spacing, weight m, observed flag or sigma,
// and the equivalent indices (H, K, L) the conditions are tested on.
extern float ReflectionValue;
extern int CurrentReflection;
extern float CurrentSpacing;
extern float CurrentMultiplicity;
extern float CurrentObservedValue;
extern FixedArray<int, 3> CurrentEquivalent;

// Empties every statistic (maxima -1000, minima 1000) and the once-per-reflection flags.
void ClearAbsenceStatistics();
// The element numbers of SymmetryElementNames that each condition reveals, for a crystal-system code.
void SetSymmetryElementIndex(int crystal_system);
// Clears the once-per-reflection flags before the next reflection.
void ClearReflectionFlags();
void TestReflectionConditions(int c);
void RecordForbiddenReflection(int c, int j);
void RecordAllowedReflection(int c, int j);
void FinishConditionStatistics(int c);

// One pass over the per-reflection table xstore (26 columns; 1-3 h k l, 5 observed flag or sigma,
// 5+L the E^2 of class L, 8+3L the multiplicity for electron data) with the operators of the
// current space group: fills and finishes the statistics of Laue class L. spacing(r) is d of row r.
void GatherAbsenceStatistics(const Array<double, 2>& xstore, int n, int L, const Array<float>& spacing);

// For every Laue class of positive probability of the current crystal system: set up its group,
// recompute E, gather and finish the statistics and hand them to the absent-subset analysis.
void RankLaueClassesAndExtinctions(int mode);

// Every absence table and the current reflection back to their definitions.
void ResetAbsenceStatistics();

}  // namespace ket
