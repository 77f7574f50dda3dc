#include "announcer.h"

#include "page_message.h"

#include <string>

namespace vortema {

Announcer::Announcer(GtkBox *box) : notification_(gtk_event_box_new()) {
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(notification_), FALSE);
  // Shown only by an announcement, never by the window's show_all.
  gtk_widget_set_no_show_all(notification_, TRUE);
  atk_object_set_role(gtk_widget_get_accessible(notification_),
                      ATK_ROLE_NOTIFICATION);
  gtk_box_pack_end(box, notification_, FALSE, FALSE, 0);
}

void Announcer::handle_page_message(std::string_view body) {
  const auto text = announcement_text(body);
  if (!text || text->empty()) {
    return;
  }
  // Hidden and shown again, so that each text is a new notification, also
  // when it repeats the last one.
  gtk_widget_hide(notification_);
  atk_object_set_name(gtk_widget_get_accessible(notification_),
                      std::string(*text).c_str());
  gtk_widget_show(notification_);
}

} // namespace vortema
