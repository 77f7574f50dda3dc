#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

namespace vortema {

// Keys typed into the view while its page cannot take them (the window shows
// before the page has loaded, and a page that reloads is gone for a moment)
// are held, and handed to the page in the order they came once its own
// script has run (or, at the latest, once it has loaded): nothing typed is
// lost. The window's own shortcuts act at once. The view and the manager
// must outlive the hold.
class KeyHold {
public:
  KeyHold(WebKitWebView *view, WebKitUserContentManager *manager);
  ~KeyHold();
  KeyHold(const KeyHold &) = delete;
  KeyHold &operator=(const KeyHold &) = delete;
  KeyHold(KeyHold &&) = delete;
  KeyHold &operator=(KeyHold &&) = delete;

  // Holds keys from now on until release() is called, whatever loads
  // meanwhile.
  void hold() { holding_ = kept_ = true; }
  // Hands the held keys to the page, in order, and holds no more.
  void release();

private:
  static gboolean key_event(GtkWidget *view, GdkEvent *event, gpointer self);

  struct EventFree {
    void operator()(GdkEvent *event) const { gdk_event_free(event); }
  };

  WebKitWebView *view_;
  WebKitUserContentManager *manager_;
  bool holding_ = true;
  // Set while keys are held until release(), not only until a load ends.
  bool kept_ = false;
  std::vector<std::unique_ptr<GdkEvent, EventFree>> held_;
};

} // namespace vortema
