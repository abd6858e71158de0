#include "core/output/display_refresh.hpp"

#include "core/base/services/window_services.hpp"

namespace ket {

void RefreshDisplayState(int /*style*/, int /*keep_styles*/) {
  // The display list, bonds and ellipsoids of the view are rebuilt by the structure-view code of
  // the window, which is not part of the core yet; without a window there is nothing to rebuild.
  if (!ActiveWindowServices().window_system_available()) return;
  ActiveWindowServices().plot_invalidate();
}

}  // namespace ket
