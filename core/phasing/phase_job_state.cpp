#include "core/phasing/phase_job_state.hpp"

namespace ket {

BEST_FOM_LIST BestFomList;

}  // namespace ket
