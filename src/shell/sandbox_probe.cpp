/*
 * Learns from a trial run of bwrap whether the page can be sandboxed. The constructor starts the
 * trial without waiting; usable() collects its exit status and error output, adds checks of the
 * D-Bus proxy and the Wayland display, and has sandbox_unusable_reason() judge them together. The
 * answer is kept in usable_, so the wait and the message happen at most once.
 */
#include "sandbox_probe.h"

#include "sandbox_check.h"
#include "wayland_display.h"

#include <gdk/gdk.h>

#include <glib/gstdio.h>

#include <cstdio>
#include <unistd.h>

namespace vortema {
namespace {

// Whether GTK draws the window through Wayland.
bool on_wayland() {
  // Without a default display the answer is no, so GTK must have opened its display before this is
  // asked.
  GdkDisplay *display = gdk_display_get_default();
  return display != nullptr &&
         g_strcmp0(G_OBJECT_TYPE_NAME(display), "GdkWaylandDisplay") == 0;
}

} // namespace

SandboxProbe::SandboxProbe() {
  // The namespaces WebKit's sandbox makes for a web process, around a
  // program that does nothing.
  const char *const argv[] = {bwrap_path,
                              "--ro-bind",
                              "/",
                              "/",
                              "--dev",
                              "/dev",
                              "--proc",
                              "/proc",
                              "--unshare-uts",
                              "--unshare-ipc",
                              "--unshare-pid",
                              "--unshare-net",
                              "--die-with-parent",
                              "--",
                              "true",
                              nullptr};
  // Where bwrap cannot be started, trial_ is null and start_error_ is set; usable() relies on one
  // or the other.
  trial_ = g_subprocess_newv(
      argv,
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                    G_SUBPROCESS_FLAGS_STDERR_PIPE),
      &start_error_);
}

SandboxProbe::~SandboxProbe() {
  g_clear_object(&trial_);
  g_clear_error(&start_error_);
}

bool SandboxProbe::usable() {
  if (usable_) {
    return *usable_;
  }
  SandboxTrial trial;
  if (trial_ == nullptr) {
    trial.start_error = start_error_->message;
  } else {
    g_autofree char *error_output = nullptr;
    g_autoptr(GError) error = nullptr;
    // Blocks until the trial ends, reading its error output meanwhile so that a full pipe cannot
    // stall it.
    if (g_subprocess_communicate_utf8(trial_, nullptr, nullptr, nullptr,
                                      &error_output, &error)) {
      // A trial ended by a signal is given a status as in a shell: signal 9 becomes 137.
      trial.exit_status = g_subprocess_get_if_exited(trial_)
                              ? g_subprocess_get_exit_status(trial_)
                              : 128 + g_subprocess_get_term_sig(trial_);
      trial.error_output = error_output != nullptr ? error_output : "";
    } else {
      trial.start_error = error->message;
    }
  }
  trial.dbus_proxy_runs = g_access(dbus_proxy_path, X_OK) == 0;
  const char *display = g_getenv("WAYLAND_DISPLAY");
  // Under X11 the variable may be set as well, but the window does not depend on it.
  if (on_wayland() && wayland_display_outside_runtime_folder(
                          display, g_getenv("XDG_RUNTIME_DIR"))) {
    trial.unreachable_wayland_display = display;
  }
  const auto reason = sandbox_unusable_reason(trial);
  if (reason) {
    std::fprintf(stderr, "vortema: the page runs without its sandbox: %s\n",
                 reason->c_str());
    std::fflush(stderr);
  }
  usable_ = !reason;
  return *usable_;
}

} // namespace vortema
