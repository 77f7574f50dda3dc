#include "key_hold.h"

namespace vortema {
namespace {

// The page says it takes keys through a message handler of its own, from a
// script that runs once the document is parsed: after the page's own
// script, which builds the page and listens for keys.
constexpr const char *keys_handler = "keys";
constexpr const char *keys_message = "script-message-received::keys";
constexpr const char *keys_taken_script =
    "window.webkit.messageHandlers.keys.postMessage('');";

} // namespace

KeyHold::KeyHold(WebKitWebView *view, WebKitUserContentManager *manager)
    : view_(view), manager_(manager) {
  g_signal_connect(view_, "key-press-event", G_CALLBACK(key_event), this);
  g_signal_connect(view_, "key-release-event", G_CALLBACK(key_event), this);
  g_signal_connect(
      view_, "load-changed",
      G_CALLBACK(+[](WebKitWebView *, WebKitLoadEvent event, gpointer self) {
        auto &hold = *static_cast<KeyHold *>(self);
        if (event == WEBKIT_LOAD_STARTED) {
          hold.page_takes_keys_ = false;
        } else if (event == WEBKIT_LOAD_FINISHED) {
          hold.page_takes_keys();
        }
      }),
      this);
  g_signal_connect_swapped(
      view_, "web-process-terminated",
      G_CALLBACK(+[](KeyHold *self) { self->page_takes_keys_ = false; }), this);
  g_signal_connect_swapped(
      manager_, keys_message,
      G_CALLBACK(+[](KeyHold *self) { self->page_takes_keys(); }), this);
  webkit_user_content_manager_register_script_message_handler(manager_,
                                                              keys_handler);
  g_autoptr(WebKitUserScript) keys_taken = webkit_user_script_new(
      keys_taken_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager_, keys_taken);
}

KeyHold::~KeyHold() {
  g_signal_handlers_disconnect_by_data(manager_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
}

gboolean KeyHold::key_event(GtkWidget *, GdkEvent *event, gpointer self) {
  auto &hold = *static_cast<KeyHold *>(self);
  if (hold.page_takes_keys_) {
    return FALSE;
  }
  hold.held_.emplace_back(gdk_event_copy(event));
  return TRUE;
}

void KeyHold::page_takes_keys() {
  page_takes_keys_ = true;
  // Taken out first: a key handed on may start a load, which holds again.
  auto held = std::move(held_);
  held_.clear();
  for (const auto &event : held) {
    gtk_widget_event(GTK_WIDGET(view_), event.get());
  }
}

} // namespace vortema
