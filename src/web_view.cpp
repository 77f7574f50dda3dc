/*
 * Sets up a content manager first, then a view that uses it. A script added to the manager runs in
 * the page at document start, and a signal on the manager brings what the page posts back to the
 * caller's handler. The context and the manager are given to the view at construction, so both
 * have to be ready by then; the page text follows once the view exists.
 */
#include "web_view.h"

#include "gobject_ptr.h"
#include "own_page.h"
#include "page_message_channel.h"

#include <webkit2/webkit2.h>

#include <memory>

namespace vortema {
namespace {

// A value that gives no text reaches the handler as an empty string. The text is freed on return,
// so a handler must copy what it keeps.
void deliver_page_message(WebKitUserContentManager * /*manager*/,
                          WebKitJavascriptResult *result, gpointer data) {
  const auto &on_message = *static_cast<PageMessageHandler *>(data);
  JSCValue *value = webkit_javascript_result_get_js_value(result);
  // The conversion yields NUL-terminated text: a body ends at its first NUL.
  std::unique_ptr<char, decltype(&g_free)> body(jsc_value_to_string(value),
                                                g_free);
  on_message(body ? std::string_view(body.get()) : std::string_view());
}

GObjectPtr<WebKitUserContentManager>
page_content_manager(PageMessageHandler on_message) {
  GObjectPtr<WebKitUserContentManager> manager(
      webkit_user_content_manager_new());
  // Connected before the message handler is registered, so that no message arrives unheard. The
  // closure owns the heap copy of the handler and deletes it when the connection goes.
  g_signal_connect_data(
      manager.get(), "script-message-received::ipc",
      G_CALLBACK(deliver_page_message),
      new PageMessageHandler(std::move(on_message)),
      +[](gpointer data, GClosure *) {
        delete static_cast<PageMessageHandler *>(data);
      },
      GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler(
      manager.get(), message_handler_name);

  WebKitUserScript *channel = webkit_user_script_new(
      page_message_channel, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager.get(), channel);
  webkit_user_script_unref(channel);
  return manager;
}

} // namespace

GtkWidget *build_web_view(GtkBox *container, const std::string &page_text,
                          PageMessageHandler on_message) {
  // An ephemeral context keeps website data and caches in memory only.
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_ephemeral());
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), FALSE);
  auto manager = page_content_manager(std::move(on_message));

  GtkWidget *view = GTK_WIDGET(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "settings",
      settings.get(), "user-content-manager", manager.get(), nullptr));
  show_own_page_only(WEBKIT_WEB_VIEW(view), page_text);
  // The container takes over the view's floating reference, so the returned pointer is borrowed.
  gtk_box_pack_start(container, view, TRUE, TRUE, 0);
  gtk_widget_show(view);
  gtk_widget_grab_focus(view);
  return view;
}

} // namespace vortema
