#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string_view>

namespace vortema {

// Receives the body of every message the page posts through
// window.ipc.postMessage, as UTF-8 text, on the main thread.
using PageMessageHandler = std::function<void(std::string_view body)>;

// A content manager for a web view whose page gets window.ipc before any of
// its scripts runs (assets/page_message_channel.js, top frame only), handing
// every message to `on_message`, which must outlive the manager. The caller
// owns the manager.
WebKitUserContentManager *
content_manager_with_message_channel(const PageMessageHandler &on_message);

} // namespace vortema
