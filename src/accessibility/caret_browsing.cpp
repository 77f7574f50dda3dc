/*
 * Turns the view's caret browsing on or off from two sources: the desktop's screen reader status
 * and the listeners registered on the accessibility bus. The constructor starts a chain of
 * asynchronous D-Bus calls that splits once the session bus is there: one branch obtains the
 * status, the other finds and joins the accessibility bus, then collects listeners. The branches
 * may finish in either order, and both lead to follow(), which combines what is known so far. A
 * step that fails ends its own branch only.
 */
#include "caret_browsing.h"

#include <cstdlib>

namespace vortema {
namespace {

// Serves as the bus name and also as the interface of both the signals and the method call.
constexpr const char *registry_name = "org.a11y.atspi.Registry";
constexpr const char *registry_path = "/org/a11y/atspi/registry";

} // namespace

CaretBrowsing::CaretBrowsing(WebKitWebView *view)
    : view_(view), cancellable_(g_cancellable_new()) {
  // Returns at once. The callbacks run later from the main loop of the constructing thread, so the
  // fields they share need no lock.
  g_bus_get(G_BUS_TYPE_SESSION, cancellable_.get(), session_bus_ready, this);
}

CaretBrowsing::~CaretBrowsing() {
  // Calls still pending report back after this object is gone. Being cancelled, they finish with
  // null, so every callback must check its result before it touches `self`.
  g_cancellable_cancel(cancellable_.get());
  // The cancellable does not cover the signal subscription or the handler below; both hold a plain
  // pointer to this object and have to be removed by hand.
  if (registry_changes_ != 0) {
    g_dbus_connection_signal_unsubscribe(accessibility_bus_.get(),
                                         registry_changes_);
  }
  if (status_) {
    g_signal_handlers_disconnect_by_data(status_.get(), this);
  }
}

void CaretBrowsing::session_bus_ready(GObject *, GAsyncResult *result,
                                      gpointer self) {
  // This reference is dropped on return; the proxy and the pending call hold their own.
  g_autoptr(GDBusConnection) bus = g_bus_get_finish(result, nullptr);
  if (bus == nullptr) {
    return; // no session bus (or the watch is gone)
  }
  auto &watch = *static_cast<CaretBrowsing *>(self);
  // The launcher is not started for this: where no accessibility bus runs,
  // nothing is read.
  g_dbus_proxy_new(bus, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr,
                   "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status",
                   watch.cancellable_.get(), status_ready, self);
  // Where the accessibility bus is, as every accessible program learns it.
  if (const char *address = std::getenv("AT_SPI_BUS_ADDRESS");
      address != nullptr && *address != '\0') {
    watch.connect_to(address);
    return;
  }
  g_dbus_connection_call(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                         "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                         watch.cancellable_.get(), address_ready, self);
}

void CaretBrowsing::status_ready(GObject *, GAsyncResult *result,
                                 gpointer self) {
  GDBusProxy *status = g_dbus_proxy_new_finish(result, nullptr);
  if (status == nullptr) {
    return;
  }
  auto &watch = *static_cast<CaretBrowsing *>(self);
  watch.status_.reset(status);
  g_signal_connect_swapped(
      status, "g-properties-changed",
      G_CALLBACK(+[](CaretBrowsing *changed) { changed->status_changed(); }),
      self);
  // The signal reports later changes only, so the value the proxy loaded while it was being
  // created is read here.
  watch.status_changed();
}

void CaretBrowsing::address_ready(GObject *bus, GAsyncResult *result,
                                  gpointer self) {
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
  if (reply == nullptr) {
    return;
  }
  const char *address = nullptr;
  // The string is borrowed from `reply`, which is freed on return; GIO copies the address for the
  // connection it opens.
  g_variant_get(reply, "(&s)", &address);
  static_cast<CaretBrowsing *>(self)->connect_to(address);
}

void CaretBrowsing::connect_to(const char *accessibility_address) {
  // Unlike g_bus_get(), this opens a connection by address, so the message bus flag is needed: it
  // makes GDBus register with the bus and get a name, without which the bus would not route calls
  // and signals.
  g_dbus_connection_new_for_address(
      accessibility_address,
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable_.get(), accessibility_bus_ready, this);
}

void CaretBrowsing::accessibility_bus_ready(GObject *, GAsyncResult *result,
                                            gpointer self) {
  GDBusConnection *bus =
      g_dbus_connection_new_for_address_finish(result, nullptr);
  if (bus == nullptr) {
    return;
  }
  auto &watch = *static_cast<CaretBrowsing *>(self);
  // Subscribing comes before the request for existing listeners, so that one registering between
  // the two is not missed.
  watch.accessibility_bus_.reset(bus);
  // A listener registered or deregistered; one that goes off the bus is
  // deregistered with an empty event.
  watch.registry_changes_ = g_dbus_connection_signal_subscribe(
      bus, registry_name, registry_name, nullptr, registry_path, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      +[](GDBusConnection *, const char *, const char *, const char *,
          const char *signal, GVariant *parameters, gpointer data) {
        auto &changed = *static_cast<CaretBrowsing *>(data);
        const char *listener = nullptr;
        const char *event = nullptr;
        g_variant_get_child(parameters, 0, "&s", &listener);
        g_variant_get_child(parameters, 1, "&s", &event);
        // The subscription filters by no signal name, so the two kinds are told apart here.
        if (g_str_equal(signal, "EventListenerRegistered")) {
          changed.listeners_.registered(listener, event);
        } else if (g_str_equal(signal, "EventListenerDeregistered")) {
          changed.listeners_.deregistered(listener, event);
        }
        changed.follow();
      },
      self, nullptr);
  // Those that listened before the app came.
  g_dbus_connection_call(bus, registry_name, registry_path, registry_name,
                         "GetRegisteredEvents", nullptr,
                         G_VARIANT_TYPE("(a(ss))"), G_DBUS_CALL_FLAGS_NONE, -1,
                         watch.cancellable_.get(), registered_events, self);
}

void CaretBrowsing::registered_events(GObject *bus, GAsyncResult *result,
                                      gpointer self) {
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
  if (reply == nullptr) {
    return;
  }
  auto &watch = *static_cast<CaretBrowsing *>(self);
  g_autoptr(GVariantIter) events = nullptr;
  g_variant_get(reply, "(a(ss))", &events);
  const char *listener = nullptr;
  const char *event = nullptr;
  // Both strings are borrowed from the reply, which outlives the loop.
  while (g_variant_iter_next(events, "(&s&s)", &listener, &event)) {
    watch.listeners_.registered(listener, event);
  }
  watch.follow();
}

void CaretBrowsing::status_changed() {
  g_autoptr(GVariant) enabled =
      g_dbus_proxy_get_cached_property(status_.get(), "ScreenReaderEnabled");
  // The property is null when nothing provides the status; that, or a value of another type,
  // counts as no screen reader.
  reader_enabled_ = enabled != nullptr &&
                    g_variant_is_of_type(enabled, G_VARIANT_TYPE_BOOLEAN) &&
                    g_variant_get_boolean(enabled);
  follow();
}

void CaretBrowsing::follow() {
  // Either source is enough: with the reader off, a counted listener still turns caret browsing
  // on. Setting it from both each time means neither branch can undo the other's result.
  webkit_settings_set_enable_caret_browsing(
      webkit_web_view_get_settings(view_), reader_enabled_ || listeners_.any());
}

} // namespace vortema
