#pragma once

#include "caret_listeners.h"
#include "owned.h"
#include "pinned.h"

#include <webkit2/webkit2.h>

namespace vortema {

// Turns the view's caret browsing on while a screen reader runs, so that the
// arrow keys move a caret through the page's text and the reader reads each
// line, and off again when it has gone. A reader runs while the desktop says
// so (org.a11y.Status ScreenReaderEnabled), or while a client of the
// accessibility bus listens for the caret's moves (caret_listeners.h).
// With no session bus or accessibility bus it does nothing; between events
// it costs nothing. The view must outlive the watch.
class CaretBrowsing : Pinned {
public:
  explicit CaretBrowsing(WebKitWebView *view);
  ~CaretBrowsing();

private:
  static void session_bus_ready(GObject *, GAsyncResult *result, gpointer self);
  static void status_ready(GObject *, GAsyncResult *result, gpointer self);
  static void address_ready(GObject *bus, GAsyncResult *result, gpointer self);
  static void accessibility_bus_ready(GObject *, GAsyncResult *result,
                                      gpointer self);
  static void registered_events(GObject *bus, GAsyncResult *result,
                                gpointer self);
  void connect_to(const char *accessibility_address);
  void status_changed();
  void follow();

  WebKitWebView *view_;
  const Owned<GCancellable> cancellable_;
  Owned<GDBusProxy> status_;
  Owned<GDBusConnection> accessibility_bus_;
  guint registry_changes_ = 0;
  bool reader_enabled_ = false;
  CaretListeners listeners_;
};

} // namespace vortema
