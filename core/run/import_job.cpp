#include "core/run/import_job.hpp"

#include "core/base/services/directive_values.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/output/run_structure_loading.hpp"

namespace ket {

int ImportJobCount = 0;

void ResetImportJobs() { ImportJobCount = 0; }

void RunImportJob(int& status) {
  ++ImportJobCount;
  const bool follows = ImportJobCount > 1 && JobList.cursor > 1 && JobList.codes(JobList.cursor - 1) == job_code::kImport;
  const std::string name = ImportJobCount <= kImportFileCapacity ? ImportFileNames(ImportJobCount) : LastImportLine;
  // The working model is archived in a stored-model slot; a run without a phasing job has not
  // sized them yet, so take the phasing job's two (current and best).
  if (ModelCapacity < 1) ModelCapacity = 2;
  int own = 0;
  LoadStructureFileForRun(name, own, follows ? kLoadAppendStructure : kLoadNewStructure);
  if (own == 0) {
    GuiControl.program_stage = 2;
  } else {
    // A model that was not read must not let the jobs after it run on whatever model was there.
    status = -1;
  }
}

}  // namespace ket
