#include "session_bus_environment.h"

#include "session_bus_plan.h"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include <sys/stat.h>

#include <optional>
#include <string>

namespace vortema {
namespace {

// How long a bus has to accept the connection. A local bus does it in well
// under a millisecond; a remote host that drops packets would hold GLib's
// own synchronous connection for minutes.
constexpr guint connection_limit_ms = 250;

// Whether a connection to `address` is made within the limit. GLib connects
// on a worker of its own, which a cancel ends at once; the wait runs a main
// context of its own, before anything else of the app runs.
bool connects_in_time(const std::string &address) {
  g_autoptr(GMainContext) context = g_main_context_new();
  g_main_context_push_thread_default(context);
  g_autoptr(GCancellable) cancellable = g_cancellable_new();
  std::optional<bool> connected;
  g_dbus_address_get_stream(
      address.c_str(), cancellable,
      +[](GObject *, GAsyncResult *result, gpointer outcome) {
        g_autoptr(GIOStream) stream =
            g_dbus_address_get_stream_finish(result, nullptr, nullptr);
        *static_cast<std::optional<bool> *>(outcome) = stream != nullptr;
      },
      &connected);
  g_autoptr(GSource) limit = g_timeout_source_new(connection_limit_ms);
  g_source_set_callback(
      limit,
      +[](gpointer waiting) -> gboolean {
        g_cancellable_cancel(G_CANCELLABLE(waiting));
        return G_SOURCE_REMOVE;
      },
      cancellable, nullptr);
  g_source_attach(limit, context);
  while (!connected) {
    g_main_context_iteration(context, TRUE);
  }
  g_source_destroy(limit);
  g_main_context_pop_thread_default(context);
  return *connected;
}

bool is_socket(const std::string &path) {
  GStatBuf status;
  return g_stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

bool settle_session_bus() {
  const char *given = g_getenv(session_bus_variable);
  const auto plan =
      plan_session_bus(given, g_getenv("XDG_RUNTIME_DIR"), is_socket);
  if (plan.kind == SessionBusPlan::Kind::try_address &&
      connects_in_time(plan.address)) {
    return g_strcmp0(given, plan.address.c_str()) == 0 ||
           g_setenv(session_bus_variable, plan.address.c_str(), TRUE);
  }
  // GLib and libdbus refuse an address of no transport at once, and launch
  // nothing in its place.
  return g_setenv(session_bus_variable, "disabled:", TRUE);
}

} // namespace vortema
