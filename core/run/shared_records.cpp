#include "core/run/shared_records.hpp"

namespace ket {

GUI_CONTROL_TYPE GuiControl;

}  // namespace ket
