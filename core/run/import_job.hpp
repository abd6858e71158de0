// The "import" job: the structure file of the next import directive becomes the run's model.
#pragma once

namespace ket {

// Import jobs run so far in this run; the n-th job takes the n-th import file name.
extern int ImportJobCount;
void ResetImportJobs();

// Loads the next import file; it joins the model of the import job just before it, else replaces
// the working model. status -1 when the file cannot be loaded (the reason has been reported).
void RunImportJob(int& status);

}  // namespace ket
