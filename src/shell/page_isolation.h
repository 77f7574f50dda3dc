#pragma once

#include <webkit2/webkit2.h>

namespace vortema {

// Shuts the page in: its web processes run in WebKit's bubblewrap sandbox
// (own mount, network and process namespaces, only the loopback interface),
// and every request the page makes (fetch, XHR, images, WebSocket, beacons)
// is refused before it leaves WebKit; the page's own inline load goes on.
// Call it before the first view of `context` exists and before `manager`'s
// view loads anything. Returns once the request filter is in place; a filter
// that cannot be made ends start-up.
void isolate_page(WebKitWebContext *context, WebKitUserContentManager *manager);

} // namespace vortema
