#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace vortema {

// Has the view's page heard by a screen reader (or any other assistive
// program) started at any time, and follows whether the desktop says that a
// screen reader runs (org.a11y.Status ScreenReaderEnabled on the
// accessibility bus launcher).
//
// The page's sandboxed web process asks the accessibility registry once, as
// it starts, which events are listened for, and sends only those; it hears
// of no listener added later: the bus proxy that WebKit puts between it and
// the accessibility bus passes no broadcast of the registry's
// EventListenerRegistered. So the watch follows that signal itself, and once
// events that the web process does not send are listened for, and no new
// listener has come for a second (a screen reader adds its listeners one
// after another as it starts), it calls `unheard` to have the page loaded
// afresh in a new web process; `unheard` says whether that has started, and
// is called again a second later where it has not.
//
// While a screen reader runs, the view's caret browsing is on, so that the
// arrow keys move a caret through the page's text and the reader reads each
// line. A reader runs while the desktop says so, or while something on the
// accessibility bus listens for the caret's moves in a text: a screen reader
// started by hand tells the desktop nothing, but it listens for those.
//
// With no session bus or accessibility bus it does nothing; between events
// it costs nothing. The view must outlive the watch.
class ScreenReaderWatch {
public:
  ScreenReaderWatch(WebKitWebView *view, std::function<bool()> unheard);
  ~ScreenReaderWatch();
  ScreenReaderWatch(const ScreenReaderWatch &) = delete;
  ScreenReaderWatch &operator=(const ScreenReaderWatch &) = delete;
  ScreenReaderWatch(ScreenReaderWatch &&) = delete;
  ScreenReaderWatch &operator=(ScreenReaderWatch &&) = delete;

  // Calls `heard` once a focus event of the page has gone out on the
  // accessibility bus (or at once where there is none): the page's web
  // process then sends what the listeners listen for. A later call replaces
  // an earlier one.
  void await_focus_event(std::function<void()> heard);

private:
  static void session_bus_ready(GObject *, GAsyncResult *result, gpointer self);
  static void status_ready(GObject *, GAsyncResult *result, gpointer self);
  static void address_ready(GObject *bus, GAsyncResult *result, gpointer self);
  static void accessibility_bus_ready(GObject *, GAsyncResult *result,
                                      gpointer self);
  static void listened_for(GObject *registry, GAsyncResult *result,
                           gpointer self);
  void connect_to(const char *accessibility_address);
  void status_changed();
  void follow_caret();
  void listener_added(const char *listener, const char *event);
  void listener_removed(const char *listener, const char *event);
  void wait_for_listeners();
  void focus_event();

  WebKitWebView *view_;
  const std::function<bool()> unheard_;
  GCancellable *cancellable_;
  GDBusConnection *session_bus_ = nullptr;
  GDBusProxy *status_ = nullptr;
  GDBusConnection *accessibility_bus_ = nullptr;
  guint registry_changes_ = 0;
  guint focused_ = 0;
  std::function<void()> heard_;
  // The events listened for, and those of them the page's web process was
  // told of as it started.
  std::set<std::string> listened_;
  std::set<std::string> sent_;
  // Whether the desktop says a screen reader runs, and the listeners (bus
  // name, event) that hear the caret move.
  bool reader_enabled_ = false;
  std::set<std::pair<std::string, std::string>> caret_listeners_;
  guint settle_timer_ = 0;
};

} // namespace vortema
