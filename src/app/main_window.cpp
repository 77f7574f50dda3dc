#include "main_window.h"

#include "app_identity.h"
#include "page_colours.h"

#include <string>

namespace vortema {

MainWindow build_main_window(GtkApplication *app) {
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
  return {GTK_APPLICATION_WINDOW(window), GTK_BOX(content)};
}

} // namespace vortema
