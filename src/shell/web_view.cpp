#include "web_view.h"

#include "page_colours.h"
#include "page_guard.h"
#include "page_isolation.h"

#include <webkit2/webkit2.h>

namespace vortema {
namespace {

// Loads the page text, kept with the view, as the view's own load: inline
// HTML with no base address.
void load_page(WebKitWebView *view) {
  const auto &text = *static_cast<const std::string *>(
      g_object_get_data(G_OBJECT(view), "vortema-page-text"));
  expect_own_load(view);
  webkit_web_view_load_html(view, text.c_str(), nullptr);
}

} // namespace

GtkWidget *build_web_view(GtkBox *container, const std::string &page_text,
                          PageMessageHandler on_message) {
  // An ephemeral context keeps website data and caches in memory only.
  g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  g_autoptr(WebKitUserContentManager) manager =
      content_manager_with_message_channel(std::move(on_message));
  isolate_page(context, manager);

  GtkWidget *view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                   settings, "user-content-manager", manager, nullptr));
  // The page's own background until it paints, in place of white.
  GdkRGBA background;
  gdk_rgba_parse(&background, page_background);
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);

  g_object_set_data_full(
      G_OBJECT(view), "vortema-page-text", new std::string(page_text),
      +[](gpointer text) { delete static_cast<std::string *>(text); });
  keep_on_own_page(WEBKIT_WEB_VIEW(view), load_page);
  load_page(WEBKIT_WEB_VIEW(view));

  gtk_box_pack_start(container, view, TRUE, TRUE, 0);
  gtk_widget_show(view);
  gtk_widget_grab_focus(view);
  return view;
}

} // namespace vortema
