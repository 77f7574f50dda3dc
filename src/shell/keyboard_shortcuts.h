#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vortema {

// What every app window offers: Ctrl+Q and Ctrl+W close the window exactly
// as the window manager's close does; Ctrl+plus (or Ctrl+=), Ctrl+minus,
// Ctrl+0 and Ctrl+scroll zoom the page between 50 % and 300 %, for the life
// of the window. Ctrl+Z undoes the last edit of the project field, and
// Ctrl+Shift+Z or Ctrl+Y redoes it. Typing in the page keeps every other key.
void add_window_shortcuts(GtkApplication *app, GtkApplicationWindow *window,
                          WebKitWebView *view);

} // namespace vortema
