// Data-quality figures of the observed reflections per resolution shell (the shells of the
// unobserved-reflection check): counts, mean F, mean F/sigma(F), the share above 4 sigma(F) and
// the completeness, and the same over all shells.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

struct SHELL_STATISTICS {
  FixedArray<float, 25> MeanF;
  FixedArray<float, 25> MeanFOverSigma;
  FixedArray<float, 25> PercentAbove4Sigma;
  FixedArray<int, 25> Expected;
  FixedArray<int, 25> Completeness;   // percent
  FixedArray<int, 25> Generated;      // percent
  float TotalMeanF = 0.0f;
  float TotalMeanFOverSigma = 0.0f;
  float TotalPercentAbove4Sigma = 0.0f;
  float MeanIOverSigma = 0.0f;        // -1 when some sigma(I) or sigma(F) is not positive
  int ShellCount = 0;                 // shells down to the resolution value
  float TotalExpected = 0.0f;
  float TotalObserved = 0.0f;
  float TotalMissing = 0.0f;
  float TotalGenerated = 0.0f;
  float ExpectedToDataResolution = 0.0f;  // the expected total of the last mode-1 call
  float Resolution = 0.0f;            // the resolution value used
};
extern SHELL_STATISTICS ShellStatistics;

// mode 0: all reflections of the work file to the data resolution; 1: the measured ones only
// (counts lowered for the time being); 2: counts restored, to min(dmin, data resolution).
void ReflectionShellStatistics(int mode, float data_resolution, float dmin);

// The shell statistics and the saved counts back to their definitions.
void ResetShellStatistics();

}  // namespace ket
