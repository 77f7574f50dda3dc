#pragma once

#include "pinned.h"

#include <webkit2/webkit2.h>

namespace vortema {

// Lets the caret of the view's focused text field behave as in GTK's own
// text fields: after the last input (key, click, scroll) it blinks as the
// desktop says for gtk-cursor-blink-timeout seconds, then stays shown and
// steady, and the view does no work for it until the next input. WebKit's
// own caret never rests; why holding the blink settings does, is in
// docs/platform.md. The view must outlive the rest.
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
