#pragma once

#include <gio/gio.h>

#include <string>

namespace vortema::testbed {

// A private D-Bus session bus (GLib's GTestDBus), as a desktop session has,
// but that starts no services of its own (no accessibility bus), so that
// nothing outlives its owner. Starting it sets DBUS_SESSION_BUS_ADDRESS in
// this process's environment and removes DISPLAY and XDG_RUNTIME_DIR from it;
// stopping it removes the address again.
class SessionBus {
public:
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus &) = delete;
  SessionBus &operator=(const SessionBus &) = delete;
  SessionBus(SessionBus &&) = delete;
  SessionBus &operator=(SessionBus &&) = delete;

  std::string address() const;
  // Ends the bus daemon now, as when a session's bus goes away.
  void stop() { g_test_dbus_stop(bus_); }

private:
  GTestDBus *bus_;
};

} // namespace vortema::testbed
