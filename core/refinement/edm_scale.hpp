// Absolute scale and overall temperature factor for density modification, from a comparison of
// the observed intensities with those that a crystal of this cell, symmetry and solvent content
// should give, shell by shell (a tabulated curve of the r.m.s. density fluctuation of protein
// against resolution, mixed with solvent).
#pragma once

namespace ket {

// K and B of the first successful estimate of the run (K 0 until then).
extern float EdmScaleFactor;
extern float EdmTemperatureFactor;
// Fraction of the cell volume that the molecules occupy (1: no solvent assumed).
extern float MolecularVolumeFraction;

// Estimates K and B on the first call of the run (data of 6 Angstrom or better), then writes
// the absolute-scale amplitudes sqrt(K) exp(B s^2) Fo of the working reflections into
// MapAmplitude. A negative fitted B takes the Wilson plot's B and K instead.
void EstimateScaleAndBForEdm();

// The scale, temperature factor and volume fraction back to their definitions.
void ResetEdmScale();

}  // namespace ket
