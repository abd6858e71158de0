#include "core/model/lsq_control.hpp"

namespace ket {

int LsqDataCut = 0;
int LsqPrintLevel = -1;

}  // namespace ket
