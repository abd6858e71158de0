#include "core/model/atoms/images_uncalled.hpp"

#include <vector>

namespace ket {

int SymCodeOperator(int code) { return code / 1000; }

std::optional<int> ShiftSymCode(int code, const LatticeShift& d) {
  LatticeShift t = SymCodeTranslation(code);
  for (std::size_t i = 0; i < 3; ++i) t[i] += d[i];
  return PackSymOpCode(SymCodeOperator(code), t);
}

void CompactImageList(ImageList& list, const Array<int>& flags) {
  std::vector<int> renumbered(static_cast<std::size_t>(flags.size()) + 1, 0);
  int kept = 0;
  for (int i = 1; i <= static_cast<int>(flags.size()); ++i) {
    if (flags(i) > 0) renumbered[static_cast<std::size_t>(i)] = ++kept;
  }
  std::vector<ImageTriplet> entries;
  for (const ImageTriplet& e : list) {
    if (flags(e.src) > 0) entries.push_back({renumbered[static_cast<std::size_t>(e.src)], e.op, e.symcode});
  }
  ResizePointArrayKeep(list, static_cast<int>(entries.size()), false);
  for (std::size_t k = 0; k < entries.size(); ++k) list.flat(k) = entries[k];
}

}  // namespace ket
