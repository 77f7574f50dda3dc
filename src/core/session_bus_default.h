#pragma once

#include <optional>
#include <string>

namespace vortema {

inline constexpr const char *session_bus_variable = "DBUS_SESSION_BUS_ADDRESS";

// An address of no transport: GLib and libdbus refuse it at once, and start
// no bus in its place.
inline constexpr const char *no_session_bus = "disabled:";

// The session bus address to set before anything connects: nothing where a
// session bus is given (`address`, neither absent nor empty) or listens at
// the user's runtime folder; otherwise `no_session_bus`. Without it, GLib
// and libdbus would launch a bus through dbus-launch on X11, and that bus,
// with the accessibility bus started on it, would outlive the app.
std::optional<std::string>
session_bus_address_to_set(const char *address,
                           bool user_bus_listens_in_runtime_folder);

// Sets the session bus address as chosen above, looking for the user's bus
// at $XDG_RUNTIME_DIR/bus. Must run before anything of GTK or WebKit starts;
// the web processes inherit it. Returns false when the environment cannot be
// changed.
bool keep_session_bus_from_being_launched();

} // namespace vortema
