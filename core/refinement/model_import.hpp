// The known model of a run: the file that the "coordinates" directive names, read after the data
// job as the run's test model.
#pragma once

namespace ket {

// Nothing when no coordinates file is named. Reading a model is not in this build: a named file
// ends the job with an "Error" box naming it and status -1, so a run never goes on as if the
// model had been read.
void ImportModelFile(int& status);

}  // namespace ket
