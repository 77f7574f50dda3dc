#include "keyboard_shortcuts.h"

#include "zoom_steps.h"

#include <cmath>

namespace vortema {
namespace {

// The window's view and the zoom asked for; the view shows as much of it as
// its size allows.
struct PageZoom {
  WebKitWebView *view;
  double requested = 1.0;
  // A touchpad's fine Ctrl+scroll deltas, added up until they make a step.
  double pending_scroll = 0;
};

PageZoom &page_zoom(gpointer data) { return *static_cast<PageZoom *>(data); }

void show_zoom(PageZoom &zoom) {
  GtkAllocation size;
  gtk_widget_get_allocation(GTK_WIDGET(zoom.view), &size);
  webkit_web_view_set_zoom_level(
      zoom.view, fitting_zoom(zoom.requested, size.width, size.height));
}

void close_window(GSimpleAction *, GVariant *, gpointer zoom) {
  // Goes through the window's close request, and so through the one way out.
  gtk_window_close(
      GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(page_zoom(zoom).view))));
}

// In from the level asked for, which the view shows once it is large enough;
// out from the level shown, so that the step is seen at once.
void zoom_in(GSimpleAction *, GVariant *, gpointer data) {
  auto &zoom = page_zoom(data);
  zoom.requested = zoomed_in(zoom.requested);
  show_zoom(zoom);
}

void zoom_out(GSimpleAction *, GVariant *, gpointer data) {
  auto &zoom = page_zoom(data);
  zoom.requested = zoomed_out(webkit_web_view_get_zoom_level(zoom.view));
  show_zoom(zoom);
}

void zoom_reset(GSimpleAction *, GVariant *, gpointer data) {
  auto &zoom = page_zoom(data);
  zoom.requested = 1.0;
  show_zoom(zoom);
}

// Ctrl+scroll: a wheel notch is one step; a touchpad's fine deltas add up
// until they make one.
gboolean zoom_on_control_scroll(GtkWidget *, GdkEventScroll *event,
                                gpointer data) {
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (modifiers != GDK_CONTROL_MASK) {
    return FALSE;
  }
  auto &pending = page_zoom(data).pending_scroll;
  switch (event->direction) {
  case GDK_SCROLL_UP:
    pending = -1;
    break;
  case GDK_SCROLL_DOWN:
    pending = 1;
    break;
  case GDK_SCROLL_SMOOTH:
    pending += event->delta_y;
    break;
  default:
    return FALSE;
  }
  if (std::abs(pending) >= 1) {
    (pending < 0 ? zoom_in : zoom_out)(nullptr, nullptr, data);
    pending = 0;
  }
  return TRUE;
}

// Each action of the window with the keys that trigger it.
struct Shortcut {
  const char *action;
  void (*activate)(GSimpleAction *, GVariant *, gpointer);
  const char *keys[4]; // up to three, the rest null
};

constexpr Shortcut shortcuts[] = {
    {"quit", close_window, {"<Control>q"}},
    {"close", close_window, {"<Control>w"}},
    {"zoom-in",
     zoom_in,
     {"<Control>plus", "<Control>equal", "<Control>KP_Add"}},
    {"zoom-out", zoom_out, {"<Control>minus", "<Control>KP_Subtract"}},
    {"zoom-reset", zoom_reset, {"<Control>0", "<Control>KP_0"}},
};

} // namespace

void add_window_shortcuts(GtkApplication *app, GtkApplicationWindow *window,
                          WebKitWebView *view) {
  auto *zoom = new PageZoom{view};
  g_object_set_data_full(
      G_OBJECT(window), "vortema-page-zoom", zoom,
      +[](gpointer data) { delete static_cast<PageZoom *>(data); });
  for (const auto &[name, activate, keys] : shortcuts) {
    g_autoptr(GSimpleAction) action = g_simple_action_new(name, nullptr);
    g_signal_connect(action, "activate", G_CALLBACK(activate), zoom);
    g_action_map_add_action(G_ACTION_MAP(window), G_ACTION(action));
    g_autofree char *detailed = g_strconcat("win.", name, nullptr);
    gtk_application_set_accels_for_action(app, detailed, keys);
  }
  g_signal_connect(view, "scroll-event", G_CALLBACK(zoom_on_control_scroll),
                   zoom);
  // A window made smaller brings the zoom down to what fits; made larger
  // again, back up to the level asked for.
  g_signal_connect(view, "size-allocate",
                   G_CALLBACK(+[](GtkWidget *, GdkRectangle *, gpointer data) {
                     show_zoom(page_zoom(data));
                   }),
                   zoom);
}

} // namespace vortema
