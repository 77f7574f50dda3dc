#include "accessibility_bus.h"

#include "poll_until.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace vortema::testing {
namespace {

using namespace std::chrono_literals;

// Asks the session bus for the accessibility bus's address, as every
// accessible app does at start; empty while the launcher has not answered.
std::string ask_accessibility_address(GDBusConnection *session) {
  GVariant *reply = g_dbus_connection_call_sync(
      session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
      nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000,
      nullptr, nullptr);
  if (reply == nullptr) {
    return {};
  }
  const gchar *address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  std::string result = address;
  g_variant_unref(reply);
  return result;
}

} // namespace

AccessibilityBus::AccessibilityBus() {
  // The session bus (session_bus_) also unsets DISPLAY and sets
  // DBUS_SESSION_BUS_ADDRESS for this process.
  const std::string session_address = session_bus_.address();

  // The launcher puts the accessibility bus's socket under XDG_RUNTIME_DIR:
  // a folder of this session's own, so that sessions never share one.
  gchar *runtime_dir = g_dir_make_tmp("vortema-a11y-XXXXXX", nullptr);
  if (runtime_dir == nullptr) {
    throw std::runtime_error("cannot create a runtime folder");
  }
  runtime_dir_ = runtime_dir;
  g_free(runtime_dir);
  // It is the session's runtime folder for the apps too, as a desktop
  // session's is: without one, what GTK's accessibility bridge (and WebKit)
  // make in it would land in the runner's ~/.cache and stay there.
  g_setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), TRUE);

  launcher_.emplace(testbed::ChildSetup{
      .argv = {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
      // The launcher keeps its two switches (IsEnabled, and
      // ScreenReaderEnabled, which a desktop turns on with its screen
      // reader) in GSettings: in memory here, so that sessions share none.
      .environment = {{"DBUS_SESSION_BUS_ADDRESS", session_address},
                      {"XDG_RUNTIME_DIR", runtime_dir_},
                      {"GSETTINGS_BACKEND", "memory"},
                      {"DISPLAY", std::nullopt}},
      .flags = G_SUBPROCESS_FLAGS_STDERR_SILENCE,
      .stop_signal = SIGTERM});

  GDBusConnection *session = g_dbus_connection_new_for_address_sync(
      session_address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  if (session == nullptr) {
    throw std::runtime_error("cannot connect to the private session bus");
  }
  testbed::poll_until(
      [&] {
        accessibility_address_ = ask_accessibility_address(session);
        return !accessibility_address_.empty();
      },
      20s);
  g_dbus_connection_close_sync(session, nullptr, nullptr);
  g_object_unref(session);
  if (accessibility_address_.empty()) {
    throw std::runtime_error("at-spi-bus-launcher never gave an address");
  }
}

AccessibilityBus::~AccessibilityBus() {
  // The launcher stops the accessibility bus it started, and with the bus
  // gone the registry daemon that the bus started ends too.
  launcher_.reset();
  g_unsetenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(runtime_dir_, ignored);
}

} // namespace vortema::testing
