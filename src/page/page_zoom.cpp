/*
 * Keeps the zoom asked for apart from the zoom shown. Keys or scrolling change the request, and
 * show() fits it to the view's current size before applying it. Each new size allocation runs
 * show() again, so the request survives a resize.
 */
#include "page_zoom.h"

#include "zoom_steps.h"

namespace vortema {

PageZoom::PageZoom(WebKitWebView *view) : view_(view) {
  g_signal_connect(view_, "scroll-event", G_CALLBACK(scrolled), this);
  g_signal_connect_swapped(view_, "size-allocate",
                           G_CALLBACK(+[](PageZoom *self) { self->show(); }),
                           this);
}

PageZoom::~PageZoom() { g_signal_handlers_disconnect_by_data(view_, this); }

void PageZoom::zoom_in() {
  requested_ = zoomed_in(requested_);
  show();
}

void PageZoom::zoom_out() {
  // Starts from the level on show, not the request: if 3.0 was asked for but 1.5 is shown, the
  // step down is taken from 1.5.
  requested_ = zoomed_out(webkit_web_view_get_zoom_level(view_));
  show();
}

void PageZoom::reset() {
  requested_ = 1.0;
  show();
}

void PageZoom::show() {
  GtkAllocation size;
  gtk_widget_get_allocation(GTK_WIDGET(view_), &size);
  webkit_web_view_set_zoom_level(
      view_, fitting_zoom(requested_, size.width, size.height));
}

// Ctrl+scroll zooms in the steps that ScrollZoom makes of it.
gboolean PageZoom::scrolled(GtkWidget *, GdkEventScroll *event, gpointer self) {
  // The mask drops lock keys such as Caps Lock, so they do not block zooming; Ctrl with Shift or
  // Alt is still left to the page.
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (modifiers != GDK_CONTROL_MASK) {
    return FALSE;
  }
  auto &zoom = *static_cast<PageZoom *>(self);
  ZoomStep step = ZoomStep::none;
  switch (event->direction) {
  case GDK_SCROLL_UP:
    step = zoom.scroll_.notch(true);
    break;
  case GDK_SCROLL_DOWN:
    step = zoom.scroll_.notch(false);
    break;
  case GDK_SCROLL_SMOOTH:
    step = zoom.scroll_.smooth(event->delta_y);
    break;
  default:
    return FALSE;
  }
  if (step == ZoomStep::in) {
    zoom.zoom_in();
  } else if (step == ZoomStep::out) {
    zoom.zoom_out();
  }
  // Swallowed even when no step came of it, so the page does not scroll while Ctrl is held.
  return TRUE;
}

} // namespace vortema
