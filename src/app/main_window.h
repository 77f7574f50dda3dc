#pragma once

#include <gtk/gtk.h>

namespace vortema {

// The app's window and the box its content goes into.
struct MainWindow {
  GtkApplicationWindow *window;
  GtkBox *content;
};

// The app's window, titled and sized, dark from its first frame like the
// page (with GTK's dark theme asked for, for its own chrome), shown. The
// window belongs to `app`.
MainWindow build_main_window(GtkApplication *app);

} // namespace vortema
