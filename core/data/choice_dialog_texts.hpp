// The text list of the reflection input's choice dialogs (space group, crystal system). The
// dialogs have a list of their own, so the structure view's point texts are never borrowed,
// released under the view's feet or left as a stale address in the window's text slot.
#pragma once

#include "core/base/arrays.hpp"
#include "core/run/shared_records.hpp"

namespace ket {

extern Array<CorePointText> ChoiceDialogTexts;

// Allocates n blank entries (n at least 1; an open list is reopened) and hands the list to the
// window's text slot.
void OpenChoiceDialogTexts(int n);
// Releases the list and hands the view's point texts back to the slot (none when they are not
// allocated).
void CloseChoiceDialogTexts();

}  // namespace ket
