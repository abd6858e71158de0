// Normalised structure factors: |E| from the E^2 that the Wilson plot leaves, the choice of a
// plain or shell-renormalised normalisation, the counts of strong and weak reflections, the
// pseudo-translation analysis, the order of decreasing E, the F/sigma(F) tables, and the stored
// list rewritten in that order with the lists of the largest and smallest E. Also the run-wide
// state of the normalisation that other subsystems keep or read.
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/normalisation/normalisation_values.hpp"

namespace ket {


// Ten times an F/sigma(F) level; 0 or less when no sigma(F) is used. It is the run parameter
// SigmasPresent under the name the reflection input and the normalisation give it.
inline int& SigmaLevel = SigmasPresent;
// Positive: the stored data carry a pseudo-translation (E^2 is then taken from QCopyA).
extern int PseudoTranslationDataFlag;

// mode 0: the full run; nonzero: a quiet pass that recomputes |E|, the counts and the F/sigma(F)
// counts only.
void ComputeEValues(int& mode);

// Copies the working list into the stored list in the order of EobsOrder, so that every later
// working set starts with the strongest reflections.
void StoreSortedReflections();
// Lists the reflections to phase (largest E) and those kept for psi-zero and negative quartets
// (smallest E); limits ListLength to nstr.
void ListExtremeEValues();

// The pseudo-translation state and its flag back to their definitions.
void ResetNormalisationState();

}  // namespace ket
