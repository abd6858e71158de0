// The species of a structure model and the run's species. A model carries its species as an
// element list (one element record per species, in the model's species order); the computing
// core works with the working species tables (at most 18 species, numbered from 1, named by the
// atoms' species codes). These routines move species between the two for the radiation in use
// (RadiationKind: 0 X-rays, 1 neutrons, 2 electrons).
#pragma once

#include "core/base/arrays.hpp"
#include "core/blocks/reflection_record.hpp"
#include "core/crystal/element_list.hpp"

namespace ket {

// X-ray constants kept for a species whose own constants for the radiation in use were missing
// (their sum below 0.1) when a model's species were loaded; the last such species supplies them.
struct DefaultScatteringConstants {
  bool recorded = false;
  FixedArray<float, 4> a;
  FixedArray<float, 4> b;
  float c = 0.0f;
};
extern DefaultScatteringConstants ModelDefaultScattering;

// Makes the model's species the run's species: the working species tables and slot 0 of the
// species record table (which becomes the slot in use) receive, per species, atomic number,
// symbol, name, count in the cell, scattering constants of the radiation in use, scattering
// power, radii, the bond windows of every species pair (SpeciesPairDistance, from the radii as
// for cell-content species), and in the slot the atomic weight and the Mo K-alpha anomalous
// terms. A model of more than 18 species loads its first 18 and names the others in a warning:
// their atoms will find no species.
void LoadModelSpecies(const ElementList& species);
// Rebuilds an element list from the working species tables, one record per species with the
// scattering constants of the radiation in use in the fields of that radiation.
void BuildSpeciesElementRecords(ElementList& species);

// What the comparison of a model's phases needs of the phase-error diagnostics, which live with
// the phasing code above this layer: the run installs their entries at start. Until then the
// stand-ins answer: the check fails loudly and there are no switches.
struct PhaseErrorServices {
  // The check of phases against reference phases of the same reflections: mode, one flag per
  // reflection, Miller indices (3, n), the phases and the reference phases (both may be rewritten
  // for the origin and enantiomorph it chooses), n, a, one weight per reflection, b. status 0
  // when the comparison ran.
  void (*check_phase_error)(int mode, Array<int>& flags, Array<int, 2>& hkl, Array<float>& phases,
                            Array<float>& reference, int n, int a, Array<float>& weights, int b, int& status);
  // The two switches (1 = on) without which the check does nothing.
  void (*get_switches)(int& first, int& second);
  void (*set_switches)(int first, int second);
};
// nullptr returns to the stand-ins. The table must live as long as it is installed.
void InstallPhaseErrorServices(const PhaseErrorServices* services);
const PhaseErrorServices& ActivePhaseErrorServices();

// Compares the phases of a model's reflection records with the phases of the reference records,
// one for one (the model's Miller indices name them; n is the size of model, and a shorter
// reference list compares only the reflections both hold). Both lists get back the phases as the
// check leaves them, to the nearest whole degree.
void ModelPhaseError(ReflectionRecordList& model, ReflectionRecordList& reference);
// The same comparison on plain arrays (Miller indices hkl(3, n), n the size of phases), with both
// comparison switches on for the call and unit weights; the flags are the working reflection
// list's classes when they are allocated, else all 1. Both phase arrays come back as the check
// leaves them; the switches as they were. status is the check's.
void ModelPhaseError(Array<int, 2>& hkl, Array<float>& phases, Array<float>& reference, int& status);

// No default constants recorded; the phase-error stand-ins back in place.
void ResetModelSpecies();

}  // namespace ket
