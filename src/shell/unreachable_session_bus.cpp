#include "unreachable_session_bus.h"

#include <gio/gio.h>

namespace vortema {

void forget_unreachable_session_bus() {
  const char *address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr) {
    return;
  }
  // Connecting is enough to tell; the stream is closed again at once.
  g_autoptr(GIOStream) stream =
      g_dbus_address_get_stream_sync(address, nullptr, nullptr, nullptr);
  if (stream == nullptr) {
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

} // namespace vortema
