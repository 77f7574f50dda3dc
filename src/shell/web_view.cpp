#include "web_view.h"

#include "assets.h"
#include "page_colours.h"
#include "page_guard.h"
#include "page_isolation.h"

#include <webkit2/webkit2.h>

namespace vortema {
namespace {

void deliver_page_message(WebKitUserContentManager * /*manager*/,
                          WebKitJavascriptResult *result, gpointer data) {
  const auto &on_message = *static_cast<PageMessageHandler *>(data);
  JSCValue *value = webkit_javascript_result_get_js_value(result);
  // The conversion yields NUL-terminated text: a body ends at its first NUL.
  g_autofree char *body = jsc_value_to_string(value);
  on_message(body != nullptr ? std::string_view(body) : std::string_view());
}

WebKitUserContentManager *page_content_manager(PageMessageHandler on_message) {
  g_autoptr(WebKitUserContentManager) manager =
      webkit_user_content_manager_new();
  g_signal_connect_data(
      manager, "script-message-received::ipc", G_CALLBACK(deliver_page_message),
      new PageMessageHandler(std::move(on_message)),
      +[](gpointer data, GClosure *) {
        delete static_cast<PageMessageHandler *>(data);
      },
      GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler(
      manager, assets::message_handler_name);

  g_autoptr(WebKitUserScript) channel = webkit_user_script_new(
      assets::page_message_channel().data(),
      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, channel);
  return static_cast<WebKitUserContentManager *>(g_steal_pointer(&manager));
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
      page_content_manager(std::move(on_message));
  isolate_page(context, manager);

  GtkWidget *view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                   settings, "user-content-manager", manager, nullptr));
  // The page's own background until it paints, in place of white.
  GdkRGBA background;
  gdk_rgba_parse(&background, page_background);
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  show_own_page_only(WEBKIT_WEB_VIEW(view), page_text);
  gtk_box_pack_start(container, view, TRUE, TRUE, 0);
  gtk_widget_show(view);
  gtk_widget_grab_focus(view);
  return view;
}

} // namespace vortema
