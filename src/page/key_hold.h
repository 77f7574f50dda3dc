#pragma once

#include "pinned.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

namespace vortema {

// Keys typed into the view while its page cannot take them (the window shows
// before the page has loaded, and a page whose web process died is gone
// until it loads again) are held, and handed to the page in the order they
// came once its own script has run (or, at the latest, once it has loaded):
// nothing typed is lost. The window's own shortcuts act at once. The view
// and the manager must outlive the hold.
class KeyHold : Pinned {
public:
  KeyHold(WebKitWebView *view, WebKitUserContentManager *manager);
  ~KeyHold();

private:
  static gboolean key_event(GtkWidget *view, GdkEvent *event, gpointer self);
  // Hands the held keys to the page, in order, and lets keys through.
  void page_takes_keys();

  struct EventFree {
    void operator()(GdkEvent *event) const { gdk_event_free(event); }
  };

  WebKitWebView *view_;
  WebKitUserContentManager *manager_;
  bool page_takes_keys_ = false;
  std::vector<std::unique_ptr<GdkEvent, EventFree>> held_;
};

} // namespace vortema
