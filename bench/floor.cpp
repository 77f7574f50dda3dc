// The floor: a bare GTK window of the app's size holding a default WebKit
// view with the same page text, the same window.ipc channel and a plain
// clipboard write (bare_view.h). Nothing else: no application registration,
// no web view settings, no navigation policy. The benchmark runner measures
// the app against it.

#include "app_identity.h"
#include "assets.h"
#include "bare_view.h"
#include "page_text.h"

#include <gtk/gtk.h>

#include <string>

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  const std::string page = vortema::build_page_text(
      vortema::assets::page_template(), vortema::assets::catalogue_document());

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), vortema::window_width,
                              vortema::window_height);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), vortema::bench::bare_web_view(page));
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
