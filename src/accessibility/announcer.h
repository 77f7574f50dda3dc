#pragma once

#include "pinned.h"

#include <gtk/gtk.h>

#include <string_view>

namespace vortema {

// Says the text of each announcement message through the screen reader: a
// notification in the window that has no size and draws nothing, shown anew
// with each text. Screen readers present a notification when it shows,
// whatever has the keyboard focus, which stays where it is. Every other
// message is ignored.
class Announcer : Pinned {
public:
  // Puts the notification at the end of `box`.
  explicit Announcer(GtkBox *box);

  void handle_page_message(std::string_view body);

private:
  GtkWidget *notification_;
};

} // namespace vortema
