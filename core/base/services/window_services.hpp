// The seam between the computing core and the window layer. The core calls the window only
// through this table; the window layer installs its own table at program start. Until then, and
// in every run without a display, the headless table answers: no window can be opened, drawing
// commands are refused, reports and boxes are dropped and no dialog ever waits for a user.
#pragma once

#include <string>
#include <vector>

namespace ket {

struct WindowServices {
  // Carries out one plot command; 0, or -1 when refused (no window, no drawing context).
  int (*plot_device_dispatch)(int* x, int* y, int& n, int code, int c, int c2, char* text, int capacity);
  // Progress bar and status bar: request 1 bar to done/total, 2 reset and show, 3 hide, 4 text.
  void (*progress_bar_update)(int spare, int request, int done, int total, const char* text);
  // Run toolbar: request 1 show it, 2 back to the main toolbar, 3 the status text.
  void (*run_status_update)(int request, const char* text);
  // Box that closes by itself after timeout_ms milliseconds.
  void (*message_box_for_core)(const char* title, const char* message, int kind, int timeout_ms);
  // Modal dialog of the given kind; stores the user's answer.
  void (*dialog_answer_for_core)(const char* title, const char* message, int kind, int& answer);
  // Repaints the main drawing area from its off-screen surface.
  void (*plot_invalidate)();
  // Saves the main window's drawing as a PNG file.
  void (*save_drawing_png)(const char* file_name);
  // The character of a key value as UTF-8 (empty for a key without one, such as Shift).
  std::string (*keyval_to_text)(int keyval);
  // True when a window could be opened at all (a display is reachable); decided before anything
  // that behaves differently with a window.
  bool (*window_system_available)();
  // Red, green and blue (0 to 1) of a colour of the window's colour table.
  void (*colour_rgb)(int code, float& red, float& green, float& blue);
  // Console prompt: the text, "Press <Return> to continue." and a wait for one character.
  void (*console_prompt)(const char* text);
  // Rebuilds the structure view after the working model, the cell or the symmetry changed: the
  // drawing style requested, and keep_styles 0 to give every atom that style again. Without a
  // window there is no view, and nothing to rebuild.
  void (*refresh_display_state)(int style, int keep_styles);
  // Modal list of text rows under list_id (a list already open under it is reused): one column
  // titled column_title, the window title, a message, buttons 2 for OK and Cancel (any other
  // value OK alone), the row preselected (from 1). While it is open select(-row) follows each
  // change of selection; its end calls select(1) for OK or select(2) for Cancel and returns.
  // Without a window nothing is shown and the call returns at once.
  void (*list_dialog)(int list_id, const char* window_title, const char* message, const char* column_title,
                      const std::vector<std::string>& rows, int buttons, int preselected, void (*select)(int));
  // What a ray-traced scene of viewer model 1 takes from the view: one colour (red, green, blue,
  // 0 to 1) per species in colours (3 x species values, species in order), the colour of the cell
  // edges and the view rotation (by columns, p' = R p). Without a viewer: the default colours of
  // the colour table and the identity rotation.
  void (*viewer_export_view_params)(int species, std::vector<float>& colours, float cell_colour[3],
                                    float rotation[9]);
};

// The table compiled into the core.
const WindowServices& HeadlessWindowServices();
// Installs the window layer's table; nullptr returns to the headless table. The table must live
// as long as it is installed.
void InstallWindowServices(const WindowServices* services);
// The table in use.
const WindowServices& ActiveWindowServices();

// The headless table in use again.
void ResetWindowServices();

}  // namespace ket
