#include "keyboard_shortcuts.h"

#include "zoom_steps.h"

#include <cmath>

namespace vortema {
namespace {

WebKitWebView *as_web_view(gpointer data) { return WEBKIT_WEB_VIEW(data); }

void close_window(GSimpleAction *, GVariant *, gpointer view) {
  // Goes through the window's close request, and so through the one way out.
  gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))));
}

// The web view binds no key to its undo stack.
void undo(GSimpleAction *, GVariant *, gpointer view) {
  webkit_web_view_execute_editing_command(as_web_view(view),
                                          WEBKIT_EDITING_COMMAND_UNDO);
}

void redo(GSimpleAction *, GVariant *, gpointer view) {
  webkit_web_view_execute_editing_command(as_web_view(view),
                                          WEBKIT_EDITING_COMMAND_REDO);
}

void zoom_in(GSimpleAction *, GVariant *, gpointer view) {
  webkit_web_view_set_zoom_level(
      as_web_view(view),
      zoomed_in(webkit_web_view_get_zoom_level(as_web_view(view))));
}

void zoom_out(GSimpleAction *, GVariant *, gpointer view) {
  webkit_web_view_set_zoom_level(
      as_web_view(view),
      zoomed_out(webkit_web_view_get_zoom_level(as_web_view(view))));
}

void zoom_reset(GSimpleAction *, GVariant *, gpointer view) {
  webkit_web_view_set_zoom_level(as_web_view(view), 1.0);
}

// Ctrl+scroll: a wheel notch is one step; a touchpad's fine deltas add up
// until they make one.
gboolean zoom_on_control_scroll(GtkWidget *view, GdkEventScroll *event,
                                gpointer pending_delta) {
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (modifiers != GDK_CONTROL_MASK) {
    return FALSE;
  }
  auto &pending = *static_cast<double *>(pending_delta);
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
    (pending < 0 ? zoom_in : zoom_out)(nullptr, nullptr, view);
    pending = 0;
  }
  return TRUE;
}

} // namespace

void add_window_shortcuts(GtkApplication *app, GtkApplicationWindow *window,
                          WebKitWebView *view) {
  static constexpr GActionEntry actions[] = {
      {"quit", close_window, nullptr, nullptr, nullptr, {}},
      {"close", close_window, nullptr, nullptr, nullptr, {}},
      {"zoom-in", zoom_in, nullptr, nullptr, nullptr, {}},
      {"zoom-out", zoom_out, nullptr, nullptr, nullptr, {}},
      {"zoom-reset", zoom_reset, nullptr, nullptr, nullptr, {}},
      {"undo", undo, nullptr, nullptr, nullptr, {}},
      {"redo", redo, nullptr, nullptr, nullptr, {}},
  };
  g_action_map_add_action_entries(G_ACTION_MAP(window), actions,
                                  G_N_ELEMENTS(actions), view);

  struct Keys {
    const char *action;
    const char *accels[4];
  };
  static constexpr Keys keys[] = {
      {"win.quit", {"<Control>q", nullptr}},
      {"win.close", {"<Control>w", nullptr}},
      {"win.zoom-in",
       {"<Control>plus", "<Control>equal", "<Control>KP_Add", nullptr}},
      {"win.zoom-out", {"<Control>minus", "<Control>KP_Subtract", nullptr}},
      {"win.zoom-reset", {"<Control>0", "<Control>KP_0", nullptr}},
      {"win.undo", {"<Control>z", nullptr}},
      {"win.redo", {"<Control><Shift>z", "<Control>y", nullptr}},
  };
  for (const auto &[action, accels] : keys) {
    gtk_application_set_accels_for_action(app, action, accels);
  }

  g_signal_connect_data(
      view, "scroll-event", G_CALLBACK(zoom_on_control_scroll), new double(0),
      +[](gpointer pending, GClosure *) {
        delete static_cast<double *>(pending);
      },
      GConnectFlags{});
}

} // namespace vortema
