#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace vortema {

// Loads the page text into the view and keeps the view on it for good: every
// other navigation is refused, no new window opens, the context menu offers
// only text editing, and a web process that dies gets the page loaded again,
// fresh (with back-off, and not forever). The view keeps its own copy of the
// page text.
void show_own_page_only(WebKitWebView *view, std::string page_text);

// Removes every entry but the text-editing ones (and the separators between
// them): nothing that navigates, downloads or inspects stays.
void keep_text_editing_entries(WebKitContextMenu *menu);

} // namespace vortema
