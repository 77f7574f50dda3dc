#include "startup.h"

#include "app_identity.h"
#include "application.h"
#include "assets.h"
#include "fatal.h"
#include "page_text.h"
#include "renderer_default.h"
#include "session_bus_environment.h"
#include "temporary_folder.h"
#include "wayland_display.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vortema {
namespace {

bool writable_folder(const std::string &path) {
  return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR) &&
         g_access(path.c_str(), W_OK | X_OK) == 0;
}

// A temporary folder that cannot take files gives way to one that can: the
// request filter, and WebKit while it compiles it, make their files there.
bool settle_temporary_folder() {
  const auto folder = temporary_folder_in_place_of(
      g_getenv("TMPDIR"), g_getenv("XDG_RUNTIME_DIR"), writable_folder);
  return !folder || g_setenv("TMPDIR", folder->c_str(), TRUE);
}

// A Wayland display given as a full path into the runtime folder is named
// as the sandbox looks for it; GTK takes either.
bool settle_wayland_display() {
  const auto name = wayland_display_name(g_getenv("WAYLAND_DISPLAY"),
                                         g_getenv("XDG_RUNTIME_DIR"));
  return !name || g_setenv("WAYLAND_DISPLAY", name->c_str(), TRUE);
}

// Sets what GTK, WebKit and the web processes must find in the environment
// before any of them starts.
void adjust_environment() {
  if (!disable_dmabuf_renderer_unless_set() || !settle_temporary_folder() ||
      !settle_wayland_display() || !settle_session_bus()) {
    fatal(std::string("the environment cannot be changed: ") +
          std::strerror(errno));
  }
}

// The display that GTK could not open.
std::string display_setting() {
  const char *display = std::getenv("DISPLAY");
  return display != nullptr ? std::string("(DISPLAY is \"") + display + "\")"
                            : std::string("(DISPLAY is not set)");
}

// Initialises GTK on the desktop's display, or ends start-up naming it.
void start_gtk() {
  // Desktops match a window to its desktop entry by the Wayland app_id,
  // which GTK takes from the program name, and on X11 by WM_CLASS, whose
  // class GTK takes from the program class.
  g_set_prgname(application_id);
  g_autoptr(GError) error = nullptr;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr,
                          &error)) {
    std::string reason = "Failed to initialize gtk backend!";
    if (error != nullptr) {
      reason += ' ';
      reason += error->message;
    }
    // GTK ends its message with the display it was given on the command
    // line, which is none.
    while (reason.ends_with(' ')) {
      reason.pop_back();
    }
    fatal(reason + ' ' + display_setting());
  }
  // GTK derives the class from the program name while it starts; this keeps
  // it exactly the identifier for the windows made from now on.
  gdk_set_program_class(application_id);
}

} // namespace

void run_app() {
  adjust_environment();
  start_gtk();
  settle_accessibility_bus();
  Application app(
      build_page_text(assets::page_template(), assets::catalogue_document()));
  app.run();
}

} // namespace vortema
