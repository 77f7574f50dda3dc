#pragma once

#include "pinned.h"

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
// starts blinking again. The view must outlive the rest.
//
// WebKit takes the caret's blinking from the default GtkSettings and passes
// every change on to its web process. The web view's caret blinks on a
// timer of its own and does not follow gtk-cursor-blink-timeout; with
// gtk-cursor-blink off it renders without pause while the caret shows. So
// while the caret rests the view is given blinking on and the longest blink
// time instead, with the caret started afresh: shown, and nothing to run.
class CaretRest : Pinned {
public:
  explicit CaretRest(WebKitWebView *view);
  ~CaretRest();

private:
  void input();
  // Rests now, or sets a timer for when it is time to.
  void wait_for_rest();
  void stop_timer();
  void rest();
  void hold_steady();
  void wake();
  void hand_back_blinking();
  void settings_changed();
  void restart_caret();

  WebKitWebView *view_;
  GtkSettings *settings_;
  gint64 last_input_us_ = 0;
  guint timer_ = 0;
  bool resting_ = false;
  // Set while this sets the settings itself.
  bool changing_ = false;
};

} // namespace vortema
