/*
 * Queues the view's key events while holding_ is set and replays them through gtk_widget_event().
 * The start of a load or the loss of the web process sets holding_; the end of a load calls
 * release(), unless hold() has set kept_.
 */
#include "key_hold.h"

namespace vortema {

KeyHold::KeyHold(WebKitWebView *view) : view_(view) {
  g_signal_connect(view_, "key-press-event", G_CALLBACK(key_event), this);
  g_signal_connect(view_, "key-release-event", G_CALLBACK(key_event), this);
  g_signal_connect(
      view_, "load-changed",
      G_CALLBACK(+[](WebKitWebView *, WebKitLoadEvent event, gpointer self) {
        auto &hold = *static_cast<KeyHold *>(self);
        if (event == WEBKIT_LOAD_STARTED) {
          hold.holding_ = true;
        } else if (event == WEBKIT_LOAD_FINISHED && !hold.kept_) {
          hold.release();
        }
      }),
      this);
  g_signal_connect(
      view_, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView *, WebKitWebProcessTerminationReason,
                     gpointer self) {
        static_cast<KeyHold *>(self)->holding_ = true;
      }),
      this);
}

KeyHold::~KeyHold() { g_signal_handlers_disconnect_by_data(view_, this); }

gboolean KeyHold::key_event(GtkWidget *, GdkEvent *event, gpointer self) {
  auto &hold = *static_cast<KeyHold *>(self);
  if (!hold.holding_) {
    return FALSE;
  }
  // The event is GTK's own and is freed after the emission, so a copy is queued; TRUE then stops
  // the view from handling it now.
  hold.held_.emplace_back(gdk_event_copy(event));
  return TRUE;
}

void KeyHold::release() {
  // Cleared before the replay: gtk_widget_event() emits the same key signals, and key_event()
  // would otherwise queue the events again.
  holding_ = kept_ = false;
  // Taken out first: a key handed on may start a load, which holds again.
  auto held = std::move(held_);
  held_.clear();
  for (const auto &event : held) {
    gtk_widget_event(GTK_WIDGET(view_), event.get());
  }
}

} // namespace vortema
