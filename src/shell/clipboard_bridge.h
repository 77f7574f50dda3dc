#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace vortema {

// Writes the text of each clipboard message to the CLIPBOARD selection of the
// window's display. The app keeps offering the text for as long as it runs,
// until another program takes the clipboard; where a clipboard manager runs,
// the text is also handed over to it so that it outlives the app. Every other
// message, and every failure, is ignored. A copy never waits for anyone.
class ClipboardBridge {
public:
  explicit ClipboardBridge(GtkWindow *window);
  ~ClipboardBridge();
  ClipboardBridge(const ClipboardBridge &) = delete;
  ClipboardBridge &operator=(const ClipboardBridge &) = delete;
  ClipboardBridge(ClipboardBridge &&) = delete;
  ClipboardBridge &operator=(ClipboardBridge &&) = delete;

  void handle_page_message(std::string_view body);

  // Gives a clipboard manager that has not yet answered the last hand-over
  // request at most 100 ms more. Called once, right before the process ends.
  void finish_handover();

private:
  void request_handover();

  GtkWindow *window_;
  gulong handover_answer_handler_;
  bool handover_pending_ = false;
};

} // namespace vortema
