/*
 * Builds the content manager that carries messages from page to app. A script injected at document
 * start gives the page its channel, a registered handler receives what is posted, and the signal
 * callback turns each value into text for the caller's function.
 */
#include "page_message_channel.h"

#include "assets.h"

#include <string>
#include <utility>

namespace vortema {
namespace {

void deliver_page_message(WebKitUserContentManager * /*manager*/,
                          WebKitJavascriptResult *result, gpointer data) {
  const auto &on_message = *static_cast<const PageMessageHandler *>(data);
  JSCValue *value = webkit_javascript_result_get_js_value(result);
  // The conversion yields NUL-terminated text: a body ends at its first NUL.
  g_autofree char *body = jsc_value_to_string(value);
  // The text is freed when this callback returns, so a handler that needs it later must copy it. A
  // failed conversion arrives as an empty message.
  on_message(body != nullptr ? std::string_view(body) : std::string_view());
}

} // namespace

WebKitUserContentManager *
content_manager_with_message_channel(const PageMessageHandler &on_message) {
  g_autoptr(WebKitUserContentManager) manager =
      webkit_user_content_manager_new();
  // The part after the colons must equal message_handler_name, or messages would not reach the
  // callback. Connecting before registering leaves no gap in which one could be missed.
  g_signal_connect(manager, "script-message-received::ipc",
                   G_CALLBACK(deliver_page_message),
                   const_cast<PageMessageHandler *>(&on_message));
  webkit_user_content_manager_register_script_message_handler(
      manager, assets::message_handler_name);

  const std::string source(assets::page_message_channel());
  g_autoptr(WebKitUserScript) channel = webkit_user_script_new(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, channel);
  // Empties the g_autoptr, which would otherwise drop the reference being handed to the caller.
  return std::exchange(manager, nullptr);
}

} // namespace vortema
