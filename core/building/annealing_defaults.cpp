#include "core/building/annealing_defaults.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

ANNEALING_JOB_TYPE AnnealingJob;
ANNEALING_JOB_TYPE AnnealingJobCopy;

void SetAnnealingJobDefaults(ANNEALING_JOB_TYPE& job) {
  job.cost_function = 1;
  job.run_count = 10;
  job.current_run = 1;
  job.seed_base = 1;
  job.auto_algorithm = true;
  job.algorithm = 2;
  job.cost_threshold = -1.0f;
  job.option_letters = "PMVESB    ";
}

namespace {
const StartValue kStartValues[] = {AnnealingJob, AnnealingJobCopy};
}  // namespace

void ResetAnnealingJob() { RestoreStartValues(kStartValues); }

}  // namespace ket
