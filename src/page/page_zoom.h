#pragma once

#include "pinned.h"
#include "scroll_zoom.h"

#include <webkit2/webkit2.h>

namespace vortema {

// The page's zoom, between 50 % and 300 % and for the life of the view, never
// further than the page's layout fits the view: a view made smaller brings
// the zoom down with it, and made larger again takes it back up to the level
// asked for. Ctrl+scroll on the view zooms too. The view must outlive the
// zoom.
class PageZoom : Pinned {
public:
  explicit PageZoom(WebKitWebView *view);
  ~PageZoom();

  // In from the level asked for, which the view shows once it is large
  // enough; out from the level shown, so that the step is seen at once.
  void zoom_in();
  void zoom_out();
  void reset();

private:
  static gboolean scrolled(GtkWidget *view, GdkEventScroll *event,
                           gpointer self);
  void show();

  WebKitWebView *view_;
  double requested_ = 1.0;
  ScrollZoom scroll_;
};

} // namespace vortema
