// Run-wide state of the phasing job that other subsystems read or write.
#pragma once

#include <vector>

namespace ket {

// The best figures of merit that the solve driver keeps: a count and the figures.
struct BEST_FOM_LIST {
  int count = 0;
  std::vector<float> fom;
};
extern BEST_FOM_LIST BestFomList;

// Trial number of the working model; the phasing job sets 1 when it starts.
extern int WorkingTrialNumber;
// R value of the working model as a fraction; 9999 means that no value exists.
extern float WorkingRFactor;
// 1 while the VLD procedure is selected, else 0.
extern int VldSwitch;
// Code of the phasing procedures; 0 when a run is initialised, 2 takes their other branches.
extern int RunStageCode;

// The best figures of merit, the working trial and the stage back to their definitions.
void ResetPhaseJobState();

}  // namespace ket
