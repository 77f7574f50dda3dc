#include "session_bus_environment.h"

#include "session_bus_plan.h"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace vortema {
namespace {

using namespace std::chrono_literals;

// How long a bus has to accept the connection. A local bus does it in well
// under a millisecond; a remote host that drops packets would hold GLib's
// own connection for minutes.
constexpr auto connection_limit = 250ms;

// An attempt to connect, shared between the wait and the thread that
// connects, which may end after the wait has given up.
struct Attempt {
  explicit Attempt(std::string to) : address(std::move(to)) {}
  const std::string address;
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  bool connected = false;
};

// Whether a connection to `address` is made within the limit. GLib connects
// synchronously on a thread of its own; one that takes longer is left to
// end by itself, and nothing else of the app waits for it.
bool connects_in_time(const std::string &address) {
  const auto attempt = std::make_shared<Attempt>(address);
  std::thread([attempt] {
    g_autoptr(GIOStream) stream = g_dbus_address_get_stream_sync(
        attempt->address.c_str(), nullptr, nullptr, nullptr);
    const std::lock_guard held(attempt->lock);
    attempt->connected = stream != nullptr;
    attempt->done = true;
    attempt->ended.notify_one();
  }).detach();
  std::unique_lock held(attempt->lock);
  attempt->ended.wait_for(held, connection_limit,
                          [&] { return attempt->done; });
  return attempt->connected;
}

bool is_socket(const std::string &path) {
  GStatBuf status;
  return g_stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// The address of no transport, as the environment holds it. It is put into
// the environment as this very text, so that hiding it is one byte changed in
// place: setting and unsetting a variable could move the environment while
// another thread reads it.
char no_bus_entry[] = "DBUS_SESSION_BUS_ADDRESS=disabled:";

// The value part of that entry.
const char *no_bus_address() {
  return no_bus_entry + std::strlen(session_bus_variable) + 1;
}

bool no_bus() { return g_getenv(session_bus_variable) == no_bus_address(); }

} // namespace

bool settle_session_bus() {
  const char *given = g_getenv(session_bus_variable);
  const auto plan =
      plan_session_bus(given, g_getenv("XDG_RUNTIME_DIR"), is_socket);
  if (plan.kind == SessionBusPlan::Kind::try_address &&
      connects_in_time(plan.address)) {
    if (!plan.named) {
      g_unsetenv(session_bus_variable);
      return true;
    }
    return g_strcmp0(given, plan.address.c_str()) == 0 ||
           g_setenv(session_bus_variable, plan.address.c_str(), TRUE);
  }
  // GLib and libdbus refuse an address of no transport at once, and launch
  // nothing in its place.
  return putenv(no_bus_entry) == 0 &&
         g_setenv("WEBKIT_A11Y_BUS_ADDRESS", "", FALSE);
}

void settle_accessibility_bus() {
  if (no_bus()) {
    g_setenv("AT_SPI_BUS_ADDRESS", no_bus_address(), FALSE);
  }
}

void launch_without_missing_bus(const std::function<void()> &launch) {
  if (!no_bus()) {
    launch();
    return;
  }
  no_bus_entry[0] = '_';
  launch();
  no_bus_entry[0] = 'D';
}

} // namespace vortema
