#include "startup.h"

#include "announcer.h"
#include "app_identity.h"
#include "assets.h"
#include "caret_rest.h"
#include "clipboard_bridge.h"
#include "fatal.h"
#include "keyboard_shortcuts.h"
#include "page_colours.h"
#include "page_text.h"
#include "renderer_default.h"
#include "session_bus_default.h"
#include "unreachable_session_bus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vortema {
namespace {

std::string gtk_failure(const GError *error) {
  std::string reason = "Failed to initialize gtk backend!";
  if (error != nullptr) {
    reason += ' ';
    reason += error->message;
  }
  // GTK ends its message with the display it was given on the command line,
  // which is none.
  while (reason.ends_with(' ')) {
    reason.pop_back();
  }
  return reason;
}

// The display that GTK could not open.
std::string display_setting() {
  const char *display = std::getenv("DISPLAY");
  return display != nullptr ? std::string("(DISPLAY is \"") + display + "\")"
                            : std::string("(DISPLAY is not set)");
}

// Initialises GTK and registers the process under the application
// identifier. A second copy hands over to the first one and ends here.
GtkApplication *start_application() {
  // Desktops match a window to its desktop entry by the Wayland app_id,
  // which GTK takes from the program name, and on X11 by WM_CLASS, whose
  // class GTK takes from the program class.
  g_set_prgname(application_id);
  g_autoptr(GError) error = nullptr;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr,
                          &error)) {
    fatal(gtk_failure(error) + ' ' + display_setting());
  }
  // GTK derives the class from the program name while it starts; this keeps
  // it exactly the identifier for the windows made from now on.
  gdk_set_program_class(application_id);
  GtkApplication *app =
      gtk_application_new(application_id, G_APPLICATION_DEFAULT_FLAGS);
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    fatal(gtk_failure(error));
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    // Asks the running copy to present its window.
    std::exit(g_application_run(G_APPLICATION(app), 0, nullptr));
  }
  return app;
}

GtkWidget *create_main_window(GtkApplication *app, GError ** /*error*/) {
  // GTK's own chrome (a title bar it draws, the context menu) dark like the
  // page; on X11 the window manager learns it from the window too.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
               TRUE, nullptr);
  GtkWidget *window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), window_title);
  gtk_window_set_default_size(GTK_WINDOW(window), window_width, window_height);
  // Dark from the first frame, before the page paints.
  g_autoptr(GtkCssProvider) background = gtk_css_provider_new();
  const std::string css =
      std::string("window { background-color: ") + page_background + "; }";
  gtk_css_provider_load_from_data(background, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                 GTK_STYLE_PROVIDER(background),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The minimum belongs to the content: GTK adds a title bar it draws itself
  // on top, and tells the window manager the sum.
  GtkWidget *content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_size_request(content, window_min_width, window_min_height);
  gtk_container_add(GTK_CONTAINER(window), content);
  gtk_widget_show_all(window);
  return window;
}

GtkBox *window_content_box(GtkWidget *window) {
  GtkWidget *child = gtk_bin_get_child(GTK_BIN(window));
  return GTK_IS_BOX(child) ? GTK_BOX(child) : nullptr;
}

GtkWidget *create_page_view(GtkBox *box, const std::string &page_text,
                            PageMessageHandler on_message,
                            GError ** /*error*/) {
  return build_web_view(box, page_text, std::move(on_message));
}

// The window's close: it ends the process with status 0 once the clipboard
// has been handed over; the window never closes itself. Start-up runs the
// main loop itself while it compiles the request filter, so a close can be
// requested before start-up is done: it then waits until start-up has
// finished and cleaned up after itself, instead of leaving a half-built app
// (or its scratch folder) behind.
class Closing {
public:
  explicit Closing(ClipboardBridge &clipboard) : clipboard_(clipboard) {}
  // The window's handler holds on to this object.
  Closing(const Closing &) = delete;
  Closing &operator=(const Closing &) = delete;
  Closing(Closing &&) = delete;
  Closing &operator=(Closing &&) = delete;

  // Connected before anything runs the main loop, so that a close requested
  // during start-up is a close too, and not the default handler's
  // destruction of the window.
  void follow(GtkWidget *window) {
    g_signal_connect(
        window, "delete-event",
        G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer self) -> gboolean {
          static_cast<Closing *>(self)->request();
          return TRUE;
        }),
        this);
  }

  // Start-up is done: a close already requested ends the app now.
  void started() {
    starting_ = false;
    if (requested_) {
      end();
    }
  }

private:
  void request() {
    // A second request, while the hand-over runs the main loop or start-up
    // still runs, changes nothing.
    if (requested_) {
      return;
    }
    requested_ = true;
    if (!starting_) {
      end();
    }
  }

  [[noreturn]] void end() {
    clipboard_.finish_handover();
    std::_Exit(EXIT_SUCCESS);
  }

  ClipboardBridge &clipboard_;
  bool starting_ = true;
  bool requested_ = false;
};

// Runs the main loop until the window's close is requested.
[[noreturn]] void run_until_close(GtkApplication *app, GtkWidget *window) {
  g_signal_connect(app, "activate",
                   G_CALLBACK(+[](GApplication *, gpointer shown) {
                     gtk_window_present(GTK_WINDOW(shown));
                   }),
                   window);
  // Returns only if the window was destroyed from outside.
  g_application_run(G_APPLICATION(app), 0, nullptr);
  std::_Exit(EXIT_SUCCESS);
}

} // namespace

StartupSwapPoints standard_swap_points() {
  return {create_main_window, window_content_box, create_page_view};
}

int run_app(const StartupSwapPoints &steps) {
  // A stale address counts as none: the session bus default decides then.
  forget_unreachable_session_bus();
  if (!disable_dmabuf_renderer_unless_set() ||
      !keep_session_bus_from_being_launched()) {
    fatal(std::string("the environment cannot be changed: ") +
          std::strerror(errno));
  }
  const std::string page_text =
      build_page_text(assets::page_template(), assets::catalogue_document());
  g_autoptr(GtkApplication) app = start_application();

  g_autoptr(GError) error = nullptr;
  GtkWidget *window = steps.create_window(app, &error);
  if (window == nullptr) {
    fatal(std::string("the window could not be created: ") +
          (error != nullptr ? error->message : "unknown error"));
  }
  GtkBox *box = steps.content_box(window);
  if (box == nullptr) {
    fatal("the window has no content box");
  }

  ClipboardBridge clipboard(GTK_WINDOW(window));
  Closing closing(clipboard);
  closing.follow(window);
  Announcer announcer(box);
  GtkWidget *view = steps.create_web_view(
      box, page_text,
      [&clipboard, &announcer](std::string_view body) {
        clipboard.handle_page_message(body);
        announcer.handle_page_message(body);
      },
      &error);
  if (view == nullptr) {
    // The window goes now; the application when this function returns.
    gtk_widget_destroy(window);
    std::fprintf(stderr, "Error: %s\n",
                 error != nullptr ? error->message : "unknown error");
    return EXIT_FAILURE;
  }
  add_window_shortcuts(app, GTK_APPLICATION_WINDOW(window),
                       WEBKIT_WEB_VIEW(view));
  rest_caret_after_input(WEBKIT_WEB_VIEW(view));
  closing.started();
  run_until_close(app, window);
}

} // namespace vortema
