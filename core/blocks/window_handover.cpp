#include "core/blocks/window_handover.hpp"

namespace ket {

void PassArrayToWindow(Array<int>& array, int slot, int count) {
  set_core_int_array(array.allocated() ? array.data() : nullptr, slot, count);
}

void PassArray2DToWindow(Array<int, 2>& array, int slot, int extent1, int extent2) {
  set_core_int_array_2d(array.allocated() ? array.data() : nullptr, slot, extent1, extent2);
}

void PassPointerToWindow(Array<CorePointText>& array) {
  set_core_text_pointer(array.allocated() ? array.data() : nullptr);
}

}  // namespace ket
