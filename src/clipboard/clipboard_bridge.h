#pragma once

#include "pinned.h"

#include <gtk/gtk.h>

#include <functional>
#include <string_view>

namespace vortema {

// Writes the text of each clipboard message to the CLIPBOARD selection of the
// window's display. The app keeps offering the text for as long as it runs,
// until another program takes the clipboard; where a clipboard manager runs,
// the text is also handed over to it so that it outlives the app. Every other
// message, and every failure, is ignored. A copy never waits for anyone.
class ClipboardBridge : Pinned {
public:
  explicit ClipboardBridge(GtkWindow *window);
  ~ClipboardBridge();

  void handle_page_message(std::string_view body);

  // Calls `done` from the main loop once a clipboard manager that has not
  // yet answered the last hand-over request has done so, or after at most
  // 100 ms more; at once when nothing waits. For the app's last moments: a
  // later call replaces `done`.
  void after_handover(std::function<void()> done);

private:
  void request_handover();
  void handover_answered();

  GtkWindow *window_;
  gulong handover_answer_handler_;
  bool handover_pending_ = false;
  std::function<void()> after_handover_;
  guint handover_limit_ = 0;
};

} // namespace vortema
