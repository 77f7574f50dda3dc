#pragma once

#include "key_hold.h"
#include "page_lock.h"
#include "page_message_channel.h"
#include "page_restart.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

namespace vortema {

// The web view that shows the page text (inline HTML, no base address),
// packed into its container to fill it and focused. The page is shut in
// (page_isolation.h), gets window.ipc before any of its scripts runs, and the
// view stays on it (page_lock.h); keys typed before it can take them wait
// for it (key_hold.h). No website data or caches are written to disk.
class WebView {
public:
  // Called once from the main loop: with null as the page is about to load,
  // its request filter in place (a call that ends the app leaves the page
  // unloaded and no web process started); or with the reason it cannot
  // load: its request filter could not be made.
  using Loading = std::function<void(const GError *failure)>;

  // Builds the view, its web processes sandboxed or not, and starts making
  // the page's request filter; the page loads once the filter is in place.
  // `on_message` gets the body of every message the page posts.
  WebView(GtkBox *container, std::string page_text,
          PageMessageHandler on_message, Loading loading, bool sandboxed);
  ~WebView();
  WebView(const WebView &) = delete;
  WebView &operator=(const WebView &) = delete;
  WebView(WebView &&) = delete;
  WebView &operator=(WebView &&) = delete;

  WebKitWebView *get() const { return WEBKIT_WEB_VIEW(view_.get()); }
  // Loads the page afresh in a new web process, as it is (page_restart.h);
  // whether that started.
  bool load_afresh(PageRestart::HearFocus hear) {
    return restart_.start(std::move(hear));
  }

private:
  struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
  };
  template <typename T> using Owned = std::unique_ptr<T, Unref>;

  static void filter_made(GObject *, GAsyncResult *result, gpointer self);

  const PageMessageHandler on_message_;
  const Loading loading_;
  const Owned<GCancellable> cancellable_;
  const Owned<WebKitUserContentManager> manager_;
  const Owned<GtkWidget> view_;
  PageLock lock_;
  KeyHold keys_;
  PageRestart restart_;
};

} // namespace vortema
