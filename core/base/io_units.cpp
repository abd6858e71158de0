#include "core/base/io_units.hpp"

namespace ket {

int OutputUnit = 6;

}  // namespace ket
