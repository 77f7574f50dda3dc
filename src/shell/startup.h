#pragma once

#include <gtk/gtk.h>

#include "web_view.h"

#include <string>

namespace vortema {

// The points where a test can swap a step of start-up for one of its own:
// the steps that only GTK or WebKit could fail. The app runs with the
// standard ones.
struct StartupSwapPoints {
  GtkWidget *(*create_window)(GtkApplication *, GError **);
  GtkBox *(*content_box)(GtkWidget *window);
  GtkWidget *(*create_web_view)(GtkBox *, const std::string &page_text,
                                PageMessageHandler on_message, GError **);
};

StartupSwapPoints standard_swap_points();

// The whole life of the app: adjusts the environment, builds the page text,
// opens the window with the page and runs until the window's close is
// requested, then ends the process with status 0. Returns only when the web
// view cannot be created: with status 1, after saying why on standard error
// and releasing the window and the application.
int run_app(const StartupSwapPoints &steps);

} // namespace vortema
