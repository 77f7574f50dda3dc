#include "screen_reader_watch.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace vortema {
namespace {

// A screen reader adds its listeners one after another as it starts; the
// page is loaded afresh once none has come for this long.
constexpr guint listeners_settle_ms = 1000;

constexpr const char *registry_name = "org.a11y.atspi.Registry";
constexpr const char *registry_path = "/org/a11y/atspi/registry";

// Whether a listener for `event` hears the caret move in a text: a listener
// for that event, for every event on objects, or for every event.
bool hears_caret(std::string_view event) {
  while (event.ends_with(':')) {
    event.remove_suffix(1);
  }
  return event.empty() || event == "Object" ||
         event.starts_with("Object:TextCaretMoved");
}

} // namespace

ScreenReaderWatch::ScreenReaderWatch(WebKitWebView *view,
                                     std::function<bool()> unheard)
    : view_(view), unheard_(std::move(unheard)),
      cancellable_(g_cancellable_new()) {
  // A new web process, after a death or a restart, is told of every event
  // listened for as it starts.
  g_signal_connect_swapped(view_, "web-process-terminated",
                           G_CALLBACK(+[](ScreenReaderWatch *self) {
                             self->sent_ = self->listened_;
                           }),
                           this);
  g_bus_get(G_BUS_TYPE_SESSION, cancellable_, session_bus_ready, this);
}

ScreenReaderWatch::~ScreenReaderWatch() {
  g_cancellable_cancel(cancellable_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_clear_handle_id(&settle_timer_, g_source_remove);
  for (guint *subscription : {&registry_changes_, &focused_}) {
    if (*subscription != 0) {
      g_dbus_connection_signal_unsubscribe(accessibility_bus_, *subscription);
    }
  }
  if (status_ != nullptr) {
    g_signal_handlers_disconnect_by_data(status_, this);
  }
  g_clear_object(&status_);
  g_clear_object(&accessibility_bus_);
  g_clear_object(&session_bus_);
  g_object_unref(cancellable_);
}

void ScreenReaderWatch::await_focus_event(std::function<void()> heard) {
  if (accessibility_bus_ == nullptr) {
    heard();
    return;
  }
  heard_ = std::move(heard);
  if (focused_ != 0) {
    return;
  }
  focused_ = g_dbus_connection_signal_subscribe(
      accessibility_bus_, nullptr, "org.a11y.atspi.Event.Object",
      "StateChanged", nullptr, "focused", G_DBUS_SIGNAL_FLAGS_NONE,
      +[](GDBusConnection *, const char *, const char *, const char *,
          const char *, GVariant *parameters, gpointer self) {
        gint32 gained = 0;
        if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(siiva{sv})"))) {
          g_variant_get_child(parameters, 1, "i", &gained);
        }
        if (gained == 1) {
          static_cast<ScreenReaderWatch *>(self)->focus_event();
        }
      },
      this, nullptr);
}

void ScreenReaderWatch::focus_event() {
  g_dbus_connection_signal_unsubscribe(accessibility_bus_, focused_);
  focused_ = 0;
  std::exchange(heard_, nullptr)();
}

void ScreenReaderWatch::session_bus_ready(GObject *, GAsyncResult *result,
                                          gpointer self) {
  GDBusConnection *bus = g_bus_get_finish(result, nullptr);
  if (bus == nullptr) {
    return; // no session bus (or the watch is gone)
  }
  auto &watch = *static_cast<ScreenReaderWatch *>(self);
  watch.session_bus_ = bus;
  // The launcher is not started for this: where no accessibility bus runs,
  // nothing is read.
  g_dbus_proxy_new(bus, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr,
                   "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status",
                   watch.cancellable_, status_ready, self);
  // Where the accessibility bus is, as every accessible program learns it.
  if (const char *address = std::getenv("AT_SPI_BUS_ADDRESS");
      address != nullptr && *address != '\0') {
    watch.connect_to(address);
    return;
  }
  g_dbus_connection_call(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                         "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                         watch.cancellable_, address_ready, self);
}

void ScreenReaderWatch::status_ready(GObject *, GAsyncResult *result,
                                     gpointer self) {
  GDBusProxy *status = g_dbus_proxy_new_finish(result, nullptr);
  if (status == nullptr) {
    return;
  }
  auto &watch = *static_cast<ScreenReaderWatch *>(self);
  watch.status_ = status;
  g_signal_connect_swapped(status, "g-properties-changed",
                           G_CALLBACK(+[](ScreenReaderWatch *changed) {
                             changed->status_changed();
                           }),
                           self);
  watch.status_changed();
}

void ScreenReaderWatch::address_ready(GObject *bus, GAsyncResult *result,
                                      gpointer self) {
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
  if (reply == nullptr) {
    return;
  }
  const char *address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  static_cast<ScreenReaderWatch *>(self)->connect_to(address);
}

void ScreenReaderWatch::connect_to(const char *accessibility_address) {
  g_dbus_connection_new_for_address(
      accessibility_address,
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable_, accessibility_bus_ready, this);
}

void ScreenReaderWatch::accessibility_bus_ready(GObject *, GAsyncResult *result,
                                                gpointer self) {
  GDBusConnection *bus =
      g_dbus_connection_new_for_address_finish(result, nullptr);
  if (bus == nullptr) {
    return;
  }
  auto &watch = *static_cast<ScreenReaderWatch *>(self);
  watch.accessibility_bus_ = bus;
  // A listener registered or deregistered; one that goes off the bus is
  // deregistered with an empty event: it no longer listens for anything.
  watch.registry_changes_ = g_dbus_connection_signal_subscribe(
      bus, registry_name, registry_name, nullptr, registry_path, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      +[](GDBusConnection *, const char *, const char *, const char *,
          const char *signal, GVariant *parameters, gpointer data) {
        // (listener, event), and for a registration what it asks of the
        // events after them.
        auto &watch = *static_cast<ScreenReaderWatch *>(data);
        const char *listener = nullptr;
        const char *event = nullptr;
        g_variant_get_child(parameters, 0, "&s", &listener);
        g_variant_get_child(parameters, 1, "&s", &event);
        if (g_str_equal(signal, "EventListenerRegistered")) {
          watch.listener_added(listener, event);
        } else if (g_str_equal(signal, "EventListenerDeregistered")) {
          watch.listener_removed(listener, event);
        }
      },
      self, nullptr);
  // What was listened for as the page's web process started, near enough.
  g_dbus_connection_call(bus, registry_name, registry_path, registry_name,
                         "GetRegisteredEvents", nullptr,
                         G_VARIANT_TYPE("(a(ss))"), G_DBUS_CALL_FLAGS_NONE, -1,
                         watch.cancellable_, listened_for, self);
}

void ScreenReaderWatch::listened_for(GObject *bus, GAsyncResult *result,
                                     gpointer self) {
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
  if (reply == nullptr) {
    return;
  }
  auto &watch = *static_cast<ScreenReaderWatch *>(self);
  g_autoptr(GVariantIter) events = nullptr;
  g_variant_get(reply, "(a(ss))", &events);
  const char *listener = nullptr;
  const char *event = nullptr;
  while (g_variant_iter_next(events, "(&s&s)", &listener, &event)) {
    watch.listened_.insert(event);
    watch.sent_.insert(event);
    if (hears_caret(event)) {
      watch.caret_listeners_.emplace(listener, event);
    }
  }
  watch.follow_caret();
}

void ScreenReaderWatch::status_changed() {
  g_autoptr(GVariant) enabled =
      g_dbus_proxy_get_cached_property(status_, "ScreenReaderEnabled");
  reader_enabled_ = enabled != nullptr &&
                    g_variant_is_of_type(enabled, G_VARIANT_TYPE_BOOLEAN) &&
                    g_variant_get_boolean(enabled);
  follow_caret();
}

void ScreenReaderWatch::follow_caret() {
  webkit_settings_set_enable_caret_browsing(webkit_web_view_get_settings(view_),
                                            reader_enabled_ ||
                                                !caret_listeners_.empty());
}

// Events are sent to every listener alike: a new listener for an event that
// the web process sends already hears it.
void ScreenReaderWatch::listener_added(const char *listener,
                                       const char *event) {
  listened_.insert(event);
  if (hears_caret(event)) {
    caret_listeners_.emplace(listener, event);
    follow_caret();
  }
  if (!sent_.contains(event)) {
    wait_for_listeners();
  }
}

// The events a listener no longer listens for: `event` and its kinds, or
// every event where it is empty.
void ScreenReaderWatch::listener_removed(const char *listener,
                                         const char *event) {
  const std::string_view removed = event;
  std::erase_if(caret_listeners_, [&](const auto &caret_listener) {
    return caret_listener.first == listener &&
           caret_listener.second.starts_with(removed);
  });
  follow_caret();
}

void ScreenReaderWatch::wait_for_listeners() {
  g_clear_handle_id(&settle_timer_, g_source_remove);
  settle_timer_ = g_timeout_add(
      listeners_settle_ms,
      +[](gpointer self) -> gboolean {
        auto &watch = *static_cast<ScreenReaderWatch *>(self);
        watch.settle_timer_ = 0;
        // A restart that cannot start now (the page is loading) is tried
        // again.
        if (!std::ranges::includes(watch.sent_, watch.listened_) &&
            !watch.unheard_()) {
          watch.wait_for_listeners();
        }
        return G_SOURCE_REMOVE;
      },
      this);
}

} // namespace vortema
