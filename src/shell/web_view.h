#pragma once

#include "page_message_channel.h"

#include <gtk/gtk.h>

#include <string>

namespace vortema {

// Builds the web view that shows `page_text` (inline HTML, no base address)
// and packs it into `container` to fill it. The page gets window.ipc before
// any of its scripts runs, and the view stays on it (page_guard.h). Writes no
// website data or caches to disk.
GtkWidget *build_web_view(GtkBox *container, const std::string &page_text,
                          PageMessageHandler on_message);

} // namespace vortema
