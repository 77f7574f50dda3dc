/*
 * Owns a GTestDBus from construction to destruction; a start that yields no address throws, so a
 * finished object has one to give.
 */
#include "session_bus.h"

#include <stdexcept>

namespace vortema::testbed {

SessionBus::SessionBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) {
  g_test_dbus_up(bus_);
  if (g_test_dbus_get_bus_address(bus_) == nullptr) {
    // The destructor does not run for a throwing constructor.
    g_object_unref(bus_);
    throw std::runtime_error("the private session bus did not start");
  }
}

SessionBus::~SessionBus() {
  g_test_dbus_down(bus_);
  g_object_unref(bus_);
}

std::string SessionBus::address() const {
  return g_test_dbus_get_bus_address(bus_);
}

} // namespace vortema::testbed
