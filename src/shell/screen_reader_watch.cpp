#include "screen_reader_watch.h"

#include <cstdlib>

namespace vortema {
namespace {

// A screen reader adds its listeners one after another as it starts; the
// page is loaded afresh once none has come for this long.
constexpr guint listeners_settle_ms = 1000;

} // namespace

ScreenReaderWatch::ScreenReaderWatch(WebKitWebView *view,
                                     std::function<void()> unheard)
    : view_(view), unheard_(std::move(unheard)),
      cancellable_(g_cancellable_new()) {
  g_signal_connect_swapped(
      view_, "load-changed",
      G_CALLBACK(+[](ScreenReaderWatch *self, WebKitLoadEvent event) {
        // A new web process asks for the listeners as it starts.
        if (event == WEBKIT_LOAD_STARTED) {
          self->unheard_listeners_ = false;
        }
      }),
      this);
  g_bus_get(G_BUS_TYPE_SESSION, cancellable_, session_bus_ready, this);
}

ScreenReaderWatch::~ScreenReaderWatch() {
  g_cancellable_cancel(cancellable_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_clear_handle_id(&settle_timer_, g_source_remove);
  if (registered_ != 0) {
    g_dbus_connection_signal_unsubscribe(accessibility_bus_, registered_);
  }
  if (status_ != nullptr) {
    g_signal_handlers_disconnect_by_data(status_, this);
  }
  g_clear_object(&status_);
  g_clear_object(&accessibility_bus_);
  g_clear_object(&session_bus_);
  g_object_unref(cancellable_);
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
  watch.registered_ = g_dbus_connection_signal_subscribe(
      bus, "org.a11y.atspi.Registry", "org.a11y.atspi.Registry",
      "EventListenerRegistered", "/org/a11y/atspi/registry", nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      +[](GDBusConnection *, const char *, const char *, const char *,
          const char *, GVariant *, gpointer data) {
        static_cast<ScreenReaderWatch *>(data)->listener_added();
      },
      self, nullptr);
}

void ScreenReaderWatch::status_changed() {
  g_autoptr(GVariant) enabled =
      g_dbus_proxy_get_cached_property(status_, "ScreenReaderEnabled");
  reader_runs_ = enabled != nullptr &&
                 g_variant_is_of_type(enabled, G_VARIANT_TYPE_BOOLEAN) &&
                 g_variant_get_boolean(enabled);
  webkit_settings_set_enable_caret_browsing(webkit_web_view_get_settings(view_),
                                            reader_runs_);
  if (reader_runs_ && unheard_listeners_) {
    wait_for_listeners();
  }
}

void ScreenReaderWatch::listener_added() {
  unheard_listeners_ = true;
  if (reader_runs_) {
    wait_for_listeners();
  }
}

void ScreenReaderWatch::wait_for_listeners() {
  g_clear_handle_id(&settle_timer_, g_source_remove);
  settle_timer_ = g_timeout_add(
      listeners_settle_ms,
      +[](gpointer self) -> gboolean {
        auto &watch = *static_cast<ScreenReaderWatch *>(self);
        watch.settle_timer_ = 0;
        if (watch.reader_runs_ && watch.unheard_listeners_) {
          watch.unheard_();
        }
        return G_SOURCE_REMOVE;
      },
      this);
}

} // namespace vortema
