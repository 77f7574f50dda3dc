#pragma once

#include <webkit2/webkit2.h>

namespace vortema {

// The view's context menu offers only text editing; a menu left empty is not
// shown at all.
void offer_only_text_editing(WebKitWebView *view);

// Removes every entry but the text-editing ones (and the separators between
// them): nothing that navigates, downloads or inspects stays.
void keep_text_editing_entries(WebKitContextMenu *menu);

} // namespace vortema
