#pragma once

#include <gtk/gtk.h>

#include "web_view.h"

#include <string>
#include <string_view>

namespace vortema {

inline constexpr std::string_view application_id = "io.vortema.Decide";
inline constexpr const char *window_title =
    "VORTEMA — Architecture Decision Randomizer";
inline constexpr int window_width = 1320;
inline constexpr int window_height = 860;
inline constexpr int window_min_width = 900;
inline constexpr int window_min_height = 600;

// The steps of start-up that only GTK or WebKit could fail. Start-up takes
// them as a parameter so that a test can substitute a failing one.
struct ShellSteps {
  GtkWidget *(*create_window)(GtkApplication *, GError **);
  GtkBox *(*content_box)(GtkWidget *window);
  GtkWidget *(*create_web_view)(GtkBox *, const std::string &page_text,
                                PageMessageHandler on_message, GError **);
};

ShellSteps standard_shell_steps();

// The whole life of the app: adjusts the environment, builds the page text,
// opens the window with the page and runs until the window's close is
// requested. Never returns; see main.cpp for the exit statuses.
[[noreturn]] void run_app(const ShellSteps &steps);

} // namespace vortema
