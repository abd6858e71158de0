// Records that the computing core and the window layer share in place: plain data that exists
// for the whole process, zero at start, filled by the program start and the core's
// initialisation. The window layer reaches them through its table of record addresses; the core
// names them directly. Texts are std::string: they carry their own length, and the window layer
// takes them NUL-terminated through c_str().
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ket {

// The main shared window-control record; fields in order. Fields the window layer never touches
// are marked "core".
struct GUI_CONTROL_TYPE {
  std::int32_t drawn_atom_count = 0;                  // items of the drawn structure; sizes the core's display arrays
  std::int32_t pending_command = 0;                   // user command not yet taken: 1 skip, 2 stop, 3-8 plot window
  std::int32_t pending_command_value = 0;             // digit key d gives d + 1; certain other keys 10
  std::int32_t background_mode = 0;                   // 0 black, 1 white background of the drawing
  std::int32_t foreground_mode = 0;                   // complement of background_mode
  std::int32_t labels_on = 0;                         // atom labels drawn
  std::int32_t cell_on = 0;                           // unit cell drawn
  std::int32_t no_draw = 0;                           // 1 after "nodraw": the core leaves the drawing alone
  std::int32_t basic_colour_base = 0;                 // colour index of the first basic colour (374)
  std::int32_t draw_style = 0;                        // drawing style 1-8, the initial style of every point
  std::int32_t class_colour_base = 0;                 // added to a drawable class number for its colour (15)
  std::int32_t map_display_state = 0;                 // core: the map and peak drawing
  float display_radius = 0.0f;                        // radius limit of displayed atoms around the centre
  float neighbour_distance = 0.0f;                    // distance limit of the closest-atom report
  std::array<std::int32_t, 8> item_kind_codes{};      // codes of the kinds of displayed items, 1-8
  std::int32_t aided_build_count = 0;                 // entries of aided_build_codes
  std::array<std::int32_t, 101> aided_build_codes{};  // op 1000 + (5 + ta) 100 + (5 + tb) 10 + (5 + tc)
  std::array<std::int32_t, 16> colour_map{};          // colour index of each standard colour
  std::array<std::int32_t, 5> colour_extra{};         // five further colour indices
  std::int32_t style_option = 0;                      // option index of the plot-style dialog
  float style_value = 0.0f;                           // value of the plot-style dialog
  std::array<std::int32_t, 1000> picked{};            // entry 0 the count, 1-999 the picked atoms
  std::string product_name;
  std::int32_t start_marker = 0;  // 1 once the program start has run
  std::int32_t centric = 0;       // 1 for a centrosymmetric space group
  std::int32_t move_in_p_enabled = 0;
  std::int32_t window_mode = 0;            // 0 normal menus; 2 View and File only
  std::int32_t program_stage = 0;          // selects the sensitivity of menubar and toolbar
  std::int32_t symmetry_on = 0;            // symmetry-generated atoms shown
  std::int32_t backbone_available = 0;     // nonzero when a protein sequence is known
  std::int32_t display_mode = 0;           // core: 2 set by the structure-solution job for large structures
  std::int32_t replacement_state = 0;      // core: molecular-replacement state
  std::int32_t atom_allocation_state = 0;  // core: atom-allocation state
  std::int32_t exit_requested = 0;         // 1 after the hidden "Quit" button
  std::int32_t second_area_in_use = 0;     // the second drawing area carries the plot panel
  std::int32_t grid_on = 0;                // grid drawn
  std::int32_t vellano_setting = 0;        // integer of the "vellano" directive
  std::int32_t trial_state = 0;            // core: trial bookkeeping of the phasing procedures
  std::int32_t run_start_state = 0;        // core: 1 at run start
  std::int32_t no_configuration = 0;       // 1 when started with "--nocfg"
  std::string directive_extension;         // ".ket", NUL and a blank
  std::array<std::string, 24> name_list;   // names for the model-builder dialog; ends at an empty one
  std::string version_banner;              // "Ketora 17.10"
  std::string export_file;                 // file chosen for the last export
};
extern GUI_CONTROL_TYPE GuiControl;

// Core arrays that the window layer reads and writes in place. The core hands over an array's
// address (and the extents of a two-dimensional one) when it allocates it, and null when it
// releases it; the window layer re-reads these variables after every core call it makes, since
// any call may have allocated or released the arrays, and never keeps a copy across one. It takes
// the number of valid entries from the drawn-point count of GuiControl or from the working atom
// count.
using CorePointText = std::array<char, 60>;  // one label, NUL-terminated
extern std::int32_t* core_label_shown;
extern std::int32_t* core_point_style;
extern std::int32_t* core_species_index;
extern std::int32_t* core_site_components;
extern std::int32_t* core_pixel_position;  // point i, value k at (i - 1) * first extent + (k - 1)
extern std::int32_t core_pixel_position_extents[2];
extern std::int32_t* core_label_pixel;
extern std::int32_t core_label_pixel_extents[2];
extern CorePointText* core_point_text;
extern std::int32_t core_array_count;  // count of the last 1-D hand-over; not read by the window

// Setters of the slots above (store only). Slots 1-4: label shown, point style, species index,
// site components; any other slot number changes only core_array_count.
void set_core_int_array(std::int32_t* address, int slot, int count);
// Slot 1 pixel position, slot 2 label pixel; any other slot stores nothing.
void set_core_int_array_2d(std::int32_t* address, int slot, int extent1, int extent2);
void set_core_text_pointer(CorePointText* address);

// GuiControl back to its definition and no arrays handed over to the window.
void ResetSharedRecords();

}  // namespace ket
