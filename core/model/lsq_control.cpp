#include "core/model/lsq_control.hpp"

namespace ket {

int LsqDataCut = 0;

}  // namespace ket
