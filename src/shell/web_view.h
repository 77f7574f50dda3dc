#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <string_view>

namespace vortema {

// Receives the body of every message the page posts through
// window.ipc.postMessage, as UTF-8 text, on the main thread.
using PageMessageHandler = std::function<void(std::string_view body)>;

// Builds the web view that shows `page_text` (inline HTML, no base address)
// and packs it into `container` to fill it. The page gets window.ipc before
// any of its scripts runs. Writes no website data or caches to disk.
GtkWidget *build_web_view(GtkBox *container, const std::string &page_text,
                          PageMessageHandler on_message);

} // namespace vortema
