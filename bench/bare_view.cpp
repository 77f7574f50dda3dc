/*
 * Builds a web view whose content manager hands page messages to a handler that puts their text
 * straight on the GTK clipboard.
 */
#include "bare_view.h"

#include "page_message.h"
#include "page_message_channel.h"

#include <webkit2/webkit2.h>

namespace vortema::bench {

GtkWidget *bare_web_view(const std::string &page_text) {
  // Lives as long as the process, as the view does.
  static const PageMessageHandler copy_to_clipboard =
      [](std::string_view body) {
        // A message that yields no text leaves the clipboard as it was.
        if (const auto text = clipboard_text(body)) {
          // The length is given in bytes, so the text needs no terminating null.
          gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                                 text->data(), static_cast<gint>(text->size()));
        }
      };
  g_autoptr(WebKitUserContentManager) manager =
      content_manager_with_message_channel(copy_to_clipboard);
  GtkWidget *view = webkit_web_view_new_with_user_content_manager(manager);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page_text.c_str(), nullptr);
  return view;
}

} // namespace vortema::bench
