#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace vortema {

// Follows whether a screen reader runs, as the desktop tells on the session
// bus (org.a11y.Status ScreenReaderEnabled on the accessibility bus
// launcher), and has the view's page heard by one started at any time.
//
// The page's sandboxed web process asks the accessibility registry once, as
// it starts, which events are listened for, and hears of no listener added
// later: the bus proxy that WebKit puts between it and the accessibility bus
// passes no broadcast of the registry's EventListenerRegistered. So the watch
// follows that signal itself, and once listeners were added since the web
// process started while a screen reader runs, it calls `unheard` when they
// have all come, to have the page loaded afresh in a new web process.
//
// While a screen reader runs, the view's caret browsing is on, so that the
// arrow keys move a caret through the page's text and the reader reads it.
// With no session bus or accessibility bus it does nothing; between events
// it costs nothing. The view must outlive the watch.
class ScreenReaderWatch {
public:
  ScreenReaderWatch(WebKitWebView *view, std::function<void()> unheard);
  ~ScreenReaderWatch();
  ScreenReaderWatch(const ScreenReaderWatch &) = delete;
  ScreenReaderWatch &operator=(const ScreenReaderWatch &) = delete;
  ScreenReaderWatch(ScreenReaderWatch &&) = delete;
  ScreenReaderWatch &operator=(ScreenReaderWatch &&) = delete;

private:
  static void session_bus_ready(GObject *, GAsyncResult *result, gpointer self);
  static void status_ready(GObject *, GAsyncResult *result, gpointer self);
  static void address_ready(GObject *bus, GAsyncResult *result, gpointer self);
  static void accessibility_bus_ready(GObject *, GAsyncResult *result,
                                      gpointer self);
  void connect_to(const char *accessibility_address);
  void status_changed();
  void listener_added();
  void wait_for_listeners();

  WebKitWebView *view_;
  const std::function<void()> unheard_;
  GCancellable *cancellable_;
  GDBusConnection *session_bus_ = nullptr;
  GDBusProxy *status_ = nullptr;
  GDBusConnection *accessibility_bus_ = nullptr;
  guint registered_ = 0;
  bool reader_runs_ = false;
  // Set when a listener was added since the page's web process started.
  bool unheard_listeners_ = false;
  guint settle_timer_ = 0;
};

} // namespace vortema
