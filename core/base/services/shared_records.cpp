#include "core/base/services/shared_records.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

GUI_CONTROL_TYPE GuiControl;

std::int32_t* core_label_shown = nullptr;
std::int32_t* core_point_style = nullptr;
std::int32_t* core_species_index = nullptr;
std::int32_t* core_site_components = nullptr;
std::int32_t* core_pixel_position = nullptr;
std::int32_t core_pixel_position_extents[2] = {0, 0};
std::int32_t* core_label_pixel = nullptr;
std::int32_t core_label_pixel_extents[2] = {0, 0};
CorePointText* core_point_text = nullptr;
std::int32_t core_array_count = 0;

void set_core_int_array(std::int32_t* address, int slot, int count) {
  core_array_count = count;
  switch (slot) {
    case 1: core_label_shown = address; break;
    case 2: core_point_style = address; break;
    case 3: core_species_index = address; break;
    case 4: core_site_components = address; break;
    default: break;
  }
}

void set_core_int_array_2d(std::int32_t* address, int slot, int extent1, int extent2) {
  if (slot == 1) {
    core_pixel_position = address;
    core_pixel_position_extents[0] = extent1;
    core_pixel_position_extents[1] = extent2;
  } else if (slot == 2) {
    core_label_pixel = address;
    core_label_pixel_extents[0] = extent1;
    core_label_pixel_extents[1] = extent2;
  }
}

void set_core_text_pointer(CorePointText* address) { core_point_text = address; }

namespace {
const StartValue kStartValues[] = {GuiControl,
                                   core_label_shown,
                                   core_point_style,
                                   core_species_index,
                                   core_site_components,
                                   core_pixel_position,
                                   core_pixel_position_extents,
                                   core_label_pixel,
                                   core_label_pixel_extents,
                                   core_point_text,
                                   core_array_count};
}  // namespace

void ResetSharedRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
