/*
 * Reads how each ending signal is handled before adding its main-loop source, because adding one
 * replaces that handling.
 */
#include "ending_signals.h"

#include <glib-unix.h>

#include <csignal>
#include <initializer_list>

namespace vortema {
namespace {

bool ignored(int signal) {
  struct sigaction current {};
  // The null new action makes this a pure query; a failed one counts as not ignored.
  return sigaction(signal, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
}

} // namespace

void end_on_signals(GSourceFunc end, gpointer data) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    if (!ignored(signal)) {
      g_unix_signal_add(signal, end, data);
    }
  }
}

} // namespace vortema
