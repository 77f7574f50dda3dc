#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vortema {

inline constexpr const char *session_bus_variable = "DBUS_SESSION_BUS_ADDRESS";

// What the app does about the session bus, decided before anything
// connects: GLib and libdbus block on an address whose host drops packets,
// and start a bus of their own through dbus-launch for `autolaunch:` or for
// no address at all, which outlives the app.
struct SessionBusPlan {
  enum class Kind {
    // There is no session bus to use: nothing may connect or launch one.
    none,
    // Use `address` if a connection to it is made at once; else none.
    try_address,
  };
  Kind kind = Kind::none;
  // The usable part of the address given, or the user's bus in the runtime
  // folder where none is given; the variable holds it once it answers.
  std::string address;

  bool operator==(const SessionBusPlan &) const = default;
};

// Tells whether a Unix socket is at a path.
using SocketCheck = std::function<bool(const std::string &path)>;

// The plan for the address the environment gives (null when absent) and
// the user's runtime folder (null or empty when there is none). Entries of
// an address list that can only launch a bus (`autolaunch:`), that name no
// transport (`disabled:`), that only a server can use (`unix:dir=`,
// `unix:tmpdir=`) or that name a socket file that is not there are left
// out; what remains is tried in its order.
SessionBusPlan plan_session_bus(const char *address, const char *runtime_folder,
                                const SocketCheck &is_socket);

} // namespace vortema
