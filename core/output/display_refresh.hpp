// Refreshing the structure view after the working model, the cell or the symmetry changed.
// Lower layers reach it through the window-services entry refresh_display_state, which the window
// layer points here when it installs its table; without a window the headless entry answers and
// nothing is refreshed.
#pragma once

namespace ket {

// style: the drawing style requested; keep_styles 0 gives every model atom that style again, any
// other value keeps the atoms' own styles. Without a window there is no view: nothing happens.
void RefreshDisplayState(int style, int keep_styles);

}  // namespace ket
