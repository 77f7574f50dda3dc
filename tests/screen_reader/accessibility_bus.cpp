#include "accessibility_bus.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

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
  // The session bus: it also unsets DISPLAY and sets DBUS_SESSION_BUS_ADDRESS
  // for this process.
  session_bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
  g_test_dbus_up(session_bus_);
  session_address_ = g_test_dbus_get_bus_address(session_bus_);

  // The launcher puts the accessibility bus's socket under XDG_RUNTIME_DIR:
  // a folder of this session's own, so that sessions never share one.
  gchar *runtime_dir = g_dir_make_tmp("vortema-a11y-XXXXXX", nullptr);
  if (runtime_dir == nullptr) {
    throw std::runtime_error("cannot create a runtime folder");
  }
  runtime_dir_ = runtime_dir;
  g_free(runtime_dir);

  GSubprocessLauncher *launcher =
      g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_SILENCE);
  g_subprocess_launcher_setenv(launcher, "DBUS_SESSION_BUS_ADDRESS",
                               session_address_.c_str(), TRUE);
  g_subprocess_launcher_setenv(launcher, "XDG_RUNTIME_DIR",
                               runtime_dir_.c_str(), TRUE);
  g_subprocess_launcher_unsetenv(launcher, "DISPLAY");
  GError *error = nullptr;
  launcher_ = g_subprocess_launcher_spawn(launcher, &error,
                                          "/usr/libexec/at-spi-bus-launcher",
                                          "--launch-immediately", nullptr);
  g_object_unref(launcher);
  if (launcher_ == nullptr) {
    const std::string reason = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot start at-spi-bus-launcher: " + reason);
  }

  GDBusConnection *session = g_dbus_connection_new_for_address_sync(
      session_address_.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  if (session == nullptr) {
    throw std::runtime_error("cannot connect to the private session bus");
  }
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (accessibility_address_.empty() &&
         std::chrono::steady_clock::now() < deadline) {
    accessibility_address_ = ask_accessibility_address(session);
    if (accessibility_address_.empty()) {
      std::this_thread::sleep_for(50ms);
    }
  }
  g_dbus_connection_close_sync(session, nullptr, nullptr);
  g_object_unref(session);
  if (accessibility_address_.empty()) {
    throw std::runtime_error("at-spi-bus-launcher never gave an address");
  }
}

AccessibilityBus::~AccessibilityBus() {
  // The launcher stops the accessibility bus it started, and with the bus
  // gone the registry daemon that the bus started ends too.
  g_subprocess_send_signal(launcher_, SIGTERM);
  g_subprocess_wait(launcher_, nullptr, nullptr);
  g_object_unref(launcher_);
  g_test_dbus_down(session_bus_);
  g_object_unref(session_bus_);
  std::error_code ignored;
  std::filesystem::remove_all(runtime_dir_, ignored);
}

} // namespace vortema::testing
