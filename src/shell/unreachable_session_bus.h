#pragma once

namespace vortema {

// Removes DBUS_SESSION_BUS_ADDRESS from the environment when it names a bus
// that cannot be reached (a session that has ended, a stale address), so
// that the app starts as it does with no session bus at all. WebKit's web
// process sandbox passes the bus into the sandbox through a proxy, and ends
// the app when the bus's socket is not there to pass. Call it first thing,
// before GTK, WebKit or any other thread starts.
void forget_unreachable_session_bus();

} // namespace vortema
