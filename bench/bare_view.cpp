#include "bare_view.h"

#include "assets.h"
#include "page_message.h"

#include <webkit2/webkit2.h>

namespace vortema::bench {
namespace {

void copy_to_clipboard(WebKitUserContentManager *,
                       WebKitJavascriptResult *result, gpointer) {
  g_autofree char *body =
      jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  if (const auto text = clipboard_text(body != nullptr ? body : "")) {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                           text->data(), static_cast<gint>(text->size()));
  }
}

} // namespace

GtkWidget *bare_web_view(const std::string &page_text) {
  g_autoptr(WebKitUserContentManager) manager =
      webkit_user_content_manager_new();
  g_signal_connect(manager, "script-message-received::ipc",
                   G_CALLBACK(copy_to_clipboard), nullptr);
  webkit_user_content_manager_register_script_message_handler(
      manager, assets::message_handler_name);
  g_autoptr(WebKitUserScript) channel = webkit_user_script_new(
      assets::page_message_channel().data(),
      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, channel);

  GtkWidget *view = webkit_web_view_new_with_user_content_manager(manager);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page_text.c_str(), nullptr);
  return view;
}

} // namespace vortema::bench
