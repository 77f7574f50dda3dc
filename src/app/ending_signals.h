#pragma once

#include <glib.h>

namespace vortema {

// Has SIGTERM (a logout), SIGINT (Ctrl+C in a terminal) and SIGHUP (the
// terminal gone) call `end` with `data` from the main loop, as a close
// does; a signal that was ignored when the app started (nohup, a background
// job) stays ignored.
void end_on_signals(GSourceFunc end, gpointer data);

} // namespace vortema
