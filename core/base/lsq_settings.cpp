#include "core/base/lsq_settings.hpp"

namespace ket {

int LsqPrintLevel = -1;

}  // namespace ket
