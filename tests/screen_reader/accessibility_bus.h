#pragma once

#include "child_process.h"
#include "session_bus.h"

#include <optional>

#include <string>

namespace vortema::testing {

// A desktop session's buses for this process and the apps it starts: a
// private D-Bus session bus, and on it the accessibility bus, started by
// at-spi-bus-launcher as a desktop session starts it. This process's
// DBUS_SESSION_BUS_ADDRESS points at the session bus, and its
// XDG_RUNTIME_DIR at the session's own runtime folder, while the object
// lives; everything is stopped, and the folder removed, when it goes away.
class AccessibilityBus {
public:
  AccessibilityBus();
  ~AccessibilityBus();
  AccessibilityBus(const AccessibilityBus &) = delete;
  AccessibilityBus &operator=(const AccessibilityBus &) = delete;
  AccessibilityBus(AccessibilityBus &&) = delete;
  AccessibilityBus &operator=(AccessibilityBus &&) = delete;

  // The accessibility bus itself, as the session bus tells it.
  const std::string &accessibility_address() const {
    return accessibility_address_;
  }

private:
  testbed::SessionBus session_bus_;
  std::string runtime_dir_;
  std::optional<testbed::ChildProcess> launcher_;
  std::string accessibility_address_;
};

} // namespace vortema::testing
