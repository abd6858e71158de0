// Run-wide state of the phasing job that other subsystems read or write.
#pragma once

#include <vector>

namespace ket {

// The best figures of merit that the solve driver keeps: a count and the figures.
struct BEST_FOM_LIST {
  int count = 0;
  std::vector<float> fom;
};
extern BEST_FOM_LIST BestFomList;

}  // namespace ket
