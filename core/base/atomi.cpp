#include "core/base/atomi.hpp"

namespace ket {

int WorkingAtomCount = 0;
int AtomCapacity = 0;
int ModelAtomCount = 0;

}  // namespace ket
