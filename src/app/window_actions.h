#pragma once

#include "page_zoom.h"

#include <gtk/gtk.h>

namespace vortema {

// What every app window offers: Ctrl+Q and Ctrl+W close the window exactly
// as the window manager's close does; Ctrl+plus (or Ctrl+=), Ctrl+minus and
// Ctrl+0 (the keypad's too) zoom the page. Typing in the page keeps every
// other key. `zoom` must outlive the window's actions.
void add_window_actions(GtkApplication *app, GtkApplicationWindow *window,
                        PageZoom &zoom);

} // namespace vortema
