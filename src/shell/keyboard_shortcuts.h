#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vortema {

// What every app window offers: Ctrl+Q and Ctrl+W close the window exactly
// as the window manager's close does; Ctrl+plus (or Ctrl+=), Ctrl+minus,
// Ctrl+0 (the keypad's too) and Ctrl+scroll zoom the page between 50 % and
// 300 %, for the life of the window, never further than the page's layout
// fits the window: a window made smaller brings the zoom down with it.
// Typing in the page keeps every other key.
void add_window_shortcuts(GtkApplication *app, GtkApplicationWindow *window,
                          WebKitWebView *view);

} // namespace vortema
