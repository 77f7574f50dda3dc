#include "web_view.h"

#include "context_menu.h"
#include "page_colours.h"
#include "page_isolation.h"

namespace vortema {
namespace {

// A view of its own page: an ephemeral context keeps website data and caches
// in memory only. The caller owns the view.
GtkWidget *new_view(WebKitUserContentManager *manager, bool sandboxed) {
  g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
  if (sandboxed) {
    sandbox_web_processes(context);
  }
  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  GtkWidget *view = GTK_WIDGET(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                   settings, "user-content-manager", manager, nullptr)));
  // The page's own background until it paints, in place of white.
  GdkRGBA background;
  gdk_rgba_parse(&background, page_background);
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  offer_only_text_editing(WEBKIT_WEB_VIEW(view));
  return view;
}

} // namespace

WebView::WebView(GtkBox *container, std::string page_text,
                 PageMessageHandler on_message, Loading loading, bool sandboxed)
    : on_message_(std::move(on_message)), loading_(std::move(loading)),
      cancellable_(g_cancellable_new()),
      manager_(content_manager_with_message_channel(on_message_)),
      view_(new_view(manager_.get(), sandboxed)),
      lock_(get(), std::move(page_text), sandboxed),
      keys_(get(), manager_.get()),
      restart_(get(), manager_.get(), lock_, keys_) {
  compile_request_filter(cancellable_.get(), filter_made, this);
  gtk_box_pack_start(container, view_.get(), TRUE, TRUE, 0);
  gtk_widget_show(view_.get());
  gtk_widget_grab_focus(view_.get());
}

// Nothing of the view reaches this object any more once it is gone: neither
// the filter on its way, nor the page's messages, nor the view's signals.
WebView::~WebView() {
  g_cancellable_cancel(cancellable_.get());
  g_signal_handlers_disconnect_by_data(
      manager_.get(), const_cast<PageMessageHandler *>(&on_message_));
  gtk_widget_destroy(view_.get());
}

void WebView::filter_made(GObject *, GAsyncResult *result, gpointer self) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(WebKitUserContentFilter) filter =
      compile_request_filter_finish(result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return; // the view is gone
  }
  auto &view = *static_cast<WebView *>(self);
  if (filter == nullptr) {
    view.loading_(error);
    return;
  }
  webkit_user_content_manager_add_filter(view.manager_.get(), filter);
  // Said before the load, which starts the web processes: a close that
  // waited for start-up ends the app there, with no process left starting.
  view.loading_(nullptr);
  view.lock_.load();
}

} // namespace vortema
