// The set-up record of the direct-space annealing job and the defaults every structure run starts
// it from.
#pragma once

#include <string>

namespace ket {

// Fields in declared order; every one not given a default is 0 or blank until the set-up writes it.
struct ANNEALING_JOB_TYPE {
  int parameter_count = 0;
  int internal_dof = 0;
  int external_dof = 0;
  int refined_torsions = 0;
  int thermal_count = 0;
  int shift_count = 0;
  int total_reflections = 0;
  int used_reflections = 0;
  float data_range_from = 0.0f;
  float data_range_to = 0.0f;
  float resolution = 0.0f;
  int cost_function = 0;
  bool refresh_form_factors = false;
  int run_count = 0;
  int current_run = 0;
  std::string cost_function_name;   // 60 characters
  std::string cost_function_label;  // 20 characters
  int seed_base = 0;
  bool auto_algorithm = false;
  int algorithm = 0;
  float cost_threshold = 0.0f;
  float best_cost = 0.0f;
  int best_run = 0;
  std::string option_letters;  // 10 characters
};

extern ANNEALING_JOB_TYPE AnnealingJob;
// The copy the cost functions read, taken at the end of the set-up.
extern ANNEALING_JOB_TYPE AnnealingJobCopy;

// Sets the job defaults and leaves every other field as it is.
void SetAnnealingJobDefaults(ANNEALING_JOB_TYPE& job);

// Both annealing records back to their definitions.
void ResetAnnealingJob();

}  // namespace ket
