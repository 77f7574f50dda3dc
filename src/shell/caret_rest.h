#pragma once

#include <webkit2/webkit2.h>

namespace vortema {

// Lets the caret of the view's focused text field behave as in GTK's own
// text fields: after the last input to the view (key, click, scroll) it
// blinks as the desktop's GtkSettings say, for gtk-cursor-blink-timeout
// seconds, then stays shown and steady, and the view does no work for it
// until the next input. With blinking off on the desktop it is steady from
// the start. Changes of the settings while the app runs are followed: at
// once while the caret blinks, at the next input while it rests (the
// resting caret holds the two blink settings for the web view meanwhile).
// The page's content, its focus and the caret's place stay as they are; the
// page sees one selectionchange event each time the caret comes to rest or
// starts blinking again.
void rest_caret_after_input(WebKitWebView *view);

} // namespace vortema
