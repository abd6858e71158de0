// Quick copies of the working model inside the working atom list: the best-model copy, the saved
// best model and the previous list. Only positions (all five values), species codes, serials, B
// and labels travel, with the bond list when asked; uncertainties, anisotropic and shared-site
// values stay with the stored-model slots. The caller decides which model is the best.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Run values kept with the best-model copy and with the saved best model: R (WorkingRFactor),
// CycleStartB, CycleScaleFactor, the trial number, the bond flag, DlsqMode and RunStageCode. The
// four integers are kept as reals and come back rounded half away from zero.
extern FixedArray<float, 7> BestRunRecord;
extern FixedArray<float, 7> SavedBestRunRecord;
extern FixedArray<float, 3, 3> BestViewRotation;
extern FixedArray<float, 3, 3> SavedBestViewRotation;
// Atoms of the saved best model.
extern int SavedBestAtomCount;

// Mode 1 keeps the working model as the best-model copy (with its bond list when bond_flag is 1);
// any other mode puts the copy back into the working model and returns the kept bond flag.
void KeepBestModel(int& mode, int& bond_flag);
// Mode 1 saves the best-model copy as the saved best model; any other mode copies it back.
void RestoreBestModel(int& mode);
// Copies the saved best model into the previous list; returns its atom count and the trial
// number and bond flag of the best-model copy.
void BackupAtomParameters(int& count, int& trial, int& flag);

// The best-run records, view rotations and saved count back to their definitions.
void ResetBestModelRecords();

}  // namespace ket
