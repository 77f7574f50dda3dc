#pragma once

#include <functional>

namespace vortema {

// Settles the session bus address for the app and its web processes before
// anything of GTK or WebKit connects (plan in session_bus_plan.h): a bus
// that answers within a fraction of a second is kept, named as the plan
// says; where there is none, the address becomes one of no transport, on
// which GLib and libdbus give up at once instead of waiting or launching a
// bus, and the web processes look for no accessibility bus, which cannot
// be there without it. No bus is ever started. False when the environment
// cannot be changed.
bool settle_session_bus();

// Once GTK has started, and where there is no session bus: WebKit is told
// there is no accessibility bus either, so that it never asks a session bus
// for one (GLib would launch a bus to answer while the address is hidden,
// below). GTK's own accessibility bridge has looked by then, and found none.
void settle_accessibility_bus();

// Runs `launch`, which may launch a sandboxed web process. Where there is no
// session bus, WebKit does not see the address of no transport meanwhile:
// it would hand it to the sandbox's bus proxy, which says on standard error
// that it cannot use it each time the page connects.
void launch_without_missing_bus(const std::function<void()> &launch);

} // namespace vortema
