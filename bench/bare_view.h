#pragma once

#include <gtk/gtk.h>

#include <string>

namespace vortema::bench {

// A default WebKit view showing `page_text` (inline HTML, no base address),
// with the app's window.ipc channel, writing every clipboard message with
// plain gtk_clipboard_set_text. No settings, no context of its own, no
// navigation policy: the least a WebKit-based app could do.
GtkWidget *bare_web_view(const std::string &page_text);

} // namespace vortema::bench
