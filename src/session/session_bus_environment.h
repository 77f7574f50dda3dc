#pragma once

namespace vortema {

// Settles the session bus address for the app and its web processes before
// anything of GTK or WebKit connects (plan in session_bus_plan.h): a bus
// that accepts a connection within a fraction of a second is kept; where
// there is none, the address becomes one of no transport, on which GLib and
// libdbus give up at once instead of waiting or launching a bus. No bus is
// ever started. False when the environment cannot be changed.
bool settle_session_bus();

} // namespace vortema
