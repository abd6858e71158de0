#include "core/run/shared_records.hpp"

namespace ket {

GUI_CONTROL GuiControl{};

}  // namespace ket
