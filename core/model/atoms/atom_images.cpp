#include "core/model/atoms/atom_images.hpp"

#include <algorithm>

#include "core/base/array_resize.hpp"

namespace ket {

std::optional<int> PackSymOpCode(int k, const LatticeShift& t) {
  for (int c : t) {
    if (c < kMinSymCodeShift || c > kMaxSymCodeShift) return std::nullopt;
  }
  return 1000 * k + 100 * t[0] + 10 * t[1] + t[2] + 555;
}

LatticeShift SymCodeTranslation(int code) {
  return {(code % 1000) / 100 - 5, (code % 100) / 10 - 5, code % 10 - 5};
}

void SymCodeTranslationRange(std::span<const int> codes, LatticeShift& tmin, LatticeShift& tmax) {
  tmin = tmax = SymCodeTranslation(codes.front());
  for (int code : codes.subspan(1)) {
    const LatticeShift t = SymCodeTranslation(code);
    for (std::size_t i = 0; i < 3; ++i) {
      tmin[i] = std::min(tmin[i], t[i]);
      tmax[i] = std::max(tmax[i], t[i]);
    }
  }
}

bool HasImage(const ImageTriplet& image, const ImageList& list) {
  return std::any_of(list.begin(), list.end(), [&image](const ImageTriplet& e) {
    return e.src == image.src && e.symcode == image.symcode;
  });
}

int ImageCount(const ImageList& list) { return list.allocated() ? static_cast<int>(list.size()) : 0; }

void ResizePointArrayKeep(ImageList& list, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(list, n, keep.value_or(true), true, ImageTriplet{});
}

void ResetImageList(ImageList& list, int n) {
  if (list.allocated()) list.deallocate();
  if (n == 0) return;
  ResizePointArrayKeep(list, n);
  for (int i = 1; i <= ImageCount(list); ++i) list(i) = {i, 1, kIdentitySymCode};
}

}  // namespace ket
