#include "window_actions.h"

namespace vortema {
namespace {

// An action of the window with the keys that trigger it.
struct Shortcut {
  const char *action;
  void (*activate)(GSimpleAction *, GVariant *, gpointer);
  const char *keys[4]; // up to three, the rest null
};

// Goes through the window's close request, and so through the one way out.
void close_window(GSimpleAction *, GVariant *, gpointer window) {
  gtk_window_close(GTK_WINDOW(window));
}

PageZoom &page_zoom(gpointer zoom) { return *static_cast<PageZoom *>(zoom); }

// Acting on the window.
constexpr Shortcut window_shortcuts[] = {
    {"quit", close_window, {"<Control>q"}},
    {"close", close_window, {"<Control>w"}},
};

// Acting on the page's zoom.
constexpr Shortcut zoom_shortcuts[] = {
    {"zoom-in",
     +[](GSimpleAction *, GVariant *, gpointer zoom) {
       page_zoom(zoom).zoom_in();
     },
     {"<Control>plus", "<Control>equal", "<Control>KP_Add"}},
    {"zoom-out",
     +[](GSimpleAction *, GVariant *, gpointer zoom) {
       page_zoom(zoom).zoom_out();
     },
     {"<Control>minus", "<Control>KP_Subtract"}},
    {"zoom-reset",
     +[](GSimpleAction *, GVariant *, gpointer zoom) {
       page_zoom(zoom).reset();
     },
     {"<Control>0", "<Control>KP_0"}},
};

template <std::size_t count>
void add_actions(GtkApplication *app, GtkApplicationWindow *window,
                 const Shortcut (&shortcuts)[count], gpointer target) {
  for (const auto &[name, activate, keys] : shortcuts) {
    g_autoptr(GSimpleAction) action = g_simple_action_new(name, nullptr);
    g_signal_connect(action, "activate", G_CALLBACK(activate), target);
    g_action_map_add_action(G_ACTION_MAP(window), G_ACTION(action));
    g_autofree char *detailed = g_strconcat("win.", name, nullptr);
    gtk_application_set_accels_for_action(app, detailed, keys);
  }
}

} // namespace

void add_window_actions(GtkApplication *app, GtkApplicationWindow *window,
                        PageZoom &zoom) {
  add_actions(app, window, window_shortcuts, window);
  add_actions(app, window, zoom_shortcuts, &zoom);
}

} // namespace vortema
