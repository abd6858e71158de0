// Test helpers: an image list from its entries, and the entries of a list, for comparing whole
// lists.
#pragma once

#include <vector>

#include "core/model/atoms/atom_images.hpp"

namespace ket::test {

inline ImageList Images(const std::vector<ImageTriplet>& entries) {
  ImageList list;
  ResizePointArrayKeep(list, static_cast<int>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) list.flat(k) = entries[k];
  return list;
}

inline std::vector<ImageTriplet> Entries(const ImageList& list) { return {list.begin(), list.end()}; }

}  // namespace ket::test
