#pragma once

#include <webkit2/webkit2.h>

namespace vortema {

// Keeps the view on its own page for good: every navigation but the loads
// announced with expect_own_load() is refused, no new window opens, the
// context menu offers only text editing, and a web process that dies has
// `load` load the page again, fresh (with back-off, and not forever). `load`
// announces its load itself.
void keep_on_own_page(WebKitWebView *view, void (*load)(WebKitWebView *));

// Lets the view's next navigation through: its own load of its page, which
// the caller starts right after.
void expect_own_load(WebKitWebView *view);

// Removes every entry but the text-editing ones (and the separators between
// them): nothing that navigates, downloads or inspects stays.
void keep_text_editing_entries(WebKitContextMenu *menu);

} // namespace vortema
