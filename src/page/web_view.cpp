#include "web_view.h"

#include "context_menu.h"
#include "page_colours.h"

namespace vortema {
namespace {

// Acts as the header of every load of the page: its own inline script and
// style run, and every request it could make (fetch, XMLHttpRequest, images,
// sockets, beacons, frames, forms) is refused.
constexpr const char *refuse_every_request =
    "default-src 'none'; script-src 'unsafe-inline'; "
    "style-src 'unsafe-inline'; form-action 'none'; frame-ancestors 'none'";

// A view of its own page: an ephemeral context keeps website data and caches
// in memory only. The caller owns the view.
GtkWidget *new_view(WebKitUserContentManager *manager) {
  g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  GtkWidget *view = GTK_WIDGET(g_object_ref_sink(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
      "user-content-manager", manager, "default-content-security-policy",
      refuse_every_request, nullptr)));
  // The page's own background until it paints, in place of white.
  GdkRGBA background;
  gdk_rgba_parse(&background, page_background);
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  offer_only_text_editing(WEBKIT_WEB_VIEW(view));
  return view;
}

} // namespace

WebView::WebView(GtkBox *container, std::string page_text,
                 PageMessageHandler on_message)
    : on_message_(std::move(on_message)),
      manager_(content_manager_with_message_channel(on_message_)),
      view_(new_view(manager_.get())), keeper_(get(), std::move(page_text)),
      keys_(get(), manager_.get()) {
  // Loaded before the view is shown: a web process launched for a view
  // already on screen stays busier when idle (docs/platform.md).
  keeper_.load();
  gtk_box_pack_start(container, view_.get(), TRUE, TRUE, 0);
  gtk_widget_show(view_.get());
  gtk_widget_grab_focus(view_.get());
}

// The page's messages no longer reach this object once it is gone.
WebView::~WebView() {
  g_signal_handlers_disconnect_by_data(
      manager_.get(), const_cast<PageMessageHandler *>(&on_message_));
}

} // namespace vortema
