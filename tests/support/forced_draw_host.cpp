// The real page in the app's real web view, in a window with the app's title,
// its clipboard bridge and its announcer, with one change: the page's
// Math.random gives the numbers on the command line, one after another and
// round again, so that a draw's picks are known before it is made. The window
// shows once they are in place.
//
//   forced_draw_host NUMBER...
#include "announcer.h"
#include "app_identity.h"
#include "assets.h"
#include "clipboard_bridge.h"
#include "page_text.h"
#include "renderer_default.h"
#include "web_view.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct Host {
  GtkWidget *window = nullptr;
  std::string random_numbers; // a JavaScript array
  std::optional<vortema::ClipboardBridge> clipboard;
  std::optional<vortema::Announcer> announcer;
  std::optional<vortema::WebView> view;
};

} // namespace

int main(int argc, char **argv) {
  vortema::disable_dmabuf_renderer_unless_set();
  gtk_init(nullptr, nullptr);
  Host host;
  host.random_numbers = "[";
  for (int i = 1; i < argc; ++i) {
    host.random_numbers += std::string(i > 1 ? "," : "") + argv[i];
  }
  host.random_numbers += "]";

  host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(host.window), vortema::window_title);
  gtk_window_set_default_size(GTK_WINDOW(host.window), vortema::window_width,
                              vortema::window_height);
  GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(host.window), box);
  host.clipboard.emplace(GTK_WINDOW(host.window));
  host.announcer.emplace(GTK_BOX(box));
  host.view.emplace(
      GTK_BOX(box),
      vortema::build_page_text(vortema::assets::page_template(),
                               vortema::assets::catalogue_document()),
      [&host](std::string_view body) {
        host.clipboard->handle_page_message(body);
        host.announcer->handle_page_message(body);
      },
      [](const GError *failure) {
        if (failure != nullptr) {
          g_printerr("Error: %s\n", failure->message);
          std::_Exit(1);
        }
      },
      true);
  g_signal_connect(
      host.view->get(), "load-changed",
      G_CALLBACK(+[](WebKitWebView *loaded, WebKitLoadEvent event,
                     gpointer data) {
        if (event != WEBKIT_LOAD_FINISHED) {
          return;
        }
        auto &self = *static_cast<Host *>(data);
        const std::string script =
            "Math.random = ((numbers) => {\n  let next = 0;\n  return () => "
            "numbers[next++ % numbers.length];\n})(" +
            self.random_numbers + ");";
        webkit_web_view_evaluate_javascript(
            loaded, script.c_str(), -1, nullptr, nullptr, nullptr,
            +[](GObject *, GAsyncResult *, gpointer shown) {
              gtk_widget_show_all(static_cast<GtkWidget *>(shown));
            },
            self.window);
      }),
      &host);
  g_signal_connect(host.window, "delete-event", G_CALLBACK(gtk_main_quit),
                   nullptr);
  gtk_main();
  return 0;
}
