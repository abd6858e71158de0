#include "core/data/choice_dialog_texts.hpp"

#include <algorithm>

#include "core/base/molcom.hpp"
#include "core/base/window_handover.hpp"

namespace ket {

Array<CorePointText> ChoiceDialogTexts;

void OpenChoiceDialogTexts(int n) {
  if (ChoiceDialogTexts.allocated()) ChoiceDialogTexts.deallocate();
  ChoiceDialogTexts.allocate(std::max(1, n));
  CorePointText blank;
  blank.fill(' ');
  blank.back() = '\0';
  ChoiceDialogTexts.fill(blank);
  PassPointerToWindow(ChoiceDialogTexts);
}

void CloseChoiceDialogTexts() {
  if (ChoiceDialogTexts.allocated()) ChoiceDialogTexts.deallocate();
  PassPointerToWindow(PointText);
}

}  // namespace ket
