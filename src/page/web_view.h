#pragma once

#include "key_hold.h"
#include "owned.h"
#include "page_keeper.h"
#include "page_message_channel.h"
#include "pinned.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace vortema {

// The web view that shows the page text (inline HTML, no base address),
// packed into its container to fill it, focused and loading. The page gets
// window.ipc before any of its scripts runs, may fetch nothing (its
// Content-Security-Policy refuses every request), and the view stays on it
// (page_keeper.h); keys typed before it can take them wait for it
// (key_hold.h). No website data or caches are written to disk.
class WebView : Pinned {
public:
  // `on_message` gets the body of every message the page posts.
  WebView(GtkBox *container, std::string page_text,
          PageMessageHandler on_message);
  ~WebView();

  WebKitWebView *get() const { return WEBKIT_WEB_VIEW(view_.get()); }

private:
  const PageMessageHandler on_message_;
  const Owned<WebKitUserContentManager> manager_;
  // The container holds the view too; it goes with the window.
  const Owned<GtkWidget> view_;
  PageKeeper keeper_;
  KeyHold keys_;
};

} // namespace vortema
