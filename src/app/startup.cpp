#include "startup.h"

#include "app_identity.h"
#include "application.h"
#include "assets.h"
#include "fatal.h"
#include "font_config.h"
#include "gl_default.h"
#include "page_text.h"
#include "renderer_default.h"
#include "session_bus_environment.h"

#include <gtk/gtk.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vortema {
namespace {

bool is_file(const std::string &path) {
  return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR);
}

// The running binary, as the kernel knows it; empty if it cannot tell.
std::string executable() {
  g_autofree char *path = g_file_read_link("/proc/self/exe", nullptr);
  return path != nullptr ? path : "";
}

// Sets a value the decision gave, if any.
bool set_decided(const char *name, const char *value) {
  return value == nullptr || g_setenv(name, value, TRUE);
}

// Sets what GTK, WebKit and the web processes (which inherit the
// environment) must find before any of them starts.
void adjust_environment() {
  const auto fonts =
      own_font_config(g_getenv(font_config_variable), executable(),
                      font_config_from_binary, is_file);
  if (!disable_dmabuf_renderer_unless_set() ||
      !set_decided(font_config_variable, fonts ? fonts->c_str() : nullptr) ||
      !set_decided(gdk_gl_variable,
                   gdk_gl_setting(g_getenv(gdk_gl_variable),
                                  g_getenv(dmabuf_renderer_variable))) ||
      !settle_session_bus()) {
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
  // Lives until the process ends.
  static Application app(
      build_page_text(assets::page_template(), assets::catalogue_document()));
  app.run();
}

} // namespace vortema
