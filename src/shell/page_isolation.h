#pragma once

#include <webkit2/webkit2.h>

namespace vortema {

// Shuts the page in: its web processes run in WebKit's bubblewrap sandbox
// (own mount, network and process namespaces, only the loopback interface),
// and every request the page makes (fetch, XHR, images, WebSocket, beacons)
// is refused before it leaves WebKit by the request filter; the page's own
// inline load goes on.

// Call before the first view of `context` exists.
void sandbox_web_processes(WebKitWebContext *context);

// Compiles the request filter off the main thread; `callback` is called from
// the main loop once it is made (or cannot be), and gets the filter from
// compile_request_filter_finish(). No scratch folder is left by then.
void compile_request_filter(GCancellable *cancellable,
                            GAsyncReadyCallback callback, gpointer data);

// The filter, or null and `error` set. A filter must be in place in the
// view's content manager before the view loads anything.
WebKitUserContentFilter *compile_request_filter_finish(GAsyncResult *result,
                                                       GError **error);

} // namespace vortema
