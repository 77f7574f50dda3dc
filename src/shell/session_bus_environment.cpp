#include "session_bus_environment.h"

#include "session_bus_plan.h"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vortema {
namespace {

using namespace std::chrono_literals;

// How long a bus has to accept the connection. A local bus does it in well
// under a millisecond; a remote host that drops packets would hold GLib's
// own connection for minutes.
constexpr auto connection_limit = 250ms;

// An attempt to connect, shared between the wait and the connection's
// callback, which may come after the wait has given up.
struct Attempt {
  bool done = false;
  bool connected = false;
};

// Whether a connection to `address` is made within the limit. The attempt
// runs on a main context of its own, so nothing else of the app runs
// meanwhile; one that takes longer is cancelled and left to end by itself.
bool connects_in_time(const char *address) {
  g_autoptr(GMainContext) context = g_main_context_new();
  g_main_context_push_thread_default(context);
  auto attempt = std::make_shared<Attempt>();
  g_autoptr(GCancellable) cancellable = g_cancellable_new();
  g_dbus_address_get_stream(
      address, cancellable,
      +[](GObject *, GAsyncResult *result, gpointer data) {
        const std::unique_ptr<std::shared_ptr<Attempt>> shared(
            static_cast<std::shared_ptr<Attempt> *>(data));
        g_autoptr(GIOStream) stream =
            g_dbus_address_get_stream_finish(result, nullptr, nullptr);
        (*shared)->connected = stream != nullptr;
        (*shared)->done = true;
      },
      new std::shared_ptr<Attempt>(attempt));
  bool timed_out = false;
  g_autoptr(GSource) timeout = g_timeout_source_new(
      static_cast<guint>(std::chrono::milliseconds(connection_limit).count()));
  g_source_set_callback(
      timeout,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool *>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timed_out, nullptr);
  g_source_attach(timeout, context);
  while (!attempt->done && !timed_out) {
    g_main_context_iteration(context, TRUE);
  }
  g_source_destroy(timeout);
  g_cancellable_cancel(cancellable);
  g_main_context_pop_thread_default(context);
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
      connects_in_time(plan.address.c_str())) {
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
