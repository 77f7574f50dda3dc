#pragma once

#include "key_hold.h"
#include "page_lock.h"

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

namespace vortema {

// Loads the page afresh in a new web process with everything a person made
// in it carried over (page_carry_over.js): the project field, the switches,
// the open lists, the mandate and its text, the badges, the status line and
// the focus. Nothing shows of the change: the view keeps showing a picture of
// the page as it was until the fresh page has painted, and keys typed
// meanwhile wait for it (key_hold.h) until a screen reader has heard where
// the focus is in the fresh page (a new web process sends accessibility
// events only once it has asked which are listened for, which can come after
// the page has loaded): the focused element is focused again until then,
// for a few seconds at most. The view, the content manager, the lock and the
// hold must outlive the restart.
class PageRestart {
public:
  // Calls its argument once a focus event of the page has reached the
  // screen reader.
  using HearFocus = std::function<void(std::function<void()> heard)>;

  PageRestart(WebKitWebView *view, WebKitUserContentManager *manager,
              PageLock &lock, KeyHold &keys);
  ~PageRestart();
  PageRestart(const PageRestart &) = delete;
  PageRestart &operator=(const PageRestart &) = delete;
  PageRestart(PageRestart &&) = delete;
  PageRestart &operator=(PageRestart &&) = delete;

  // Starts a restart, unless one runs or the page is not shown yet; whether
  // it started.
  bool start(HearFocus hear);

private:
  static void picture_taken(GObject *view, GAsyncResult *result, gpointer self);
  static void state_taken(GObject *view, GAsyncResult *result, gpointer self);
  static void painted(GObject *view, GAsyncResult *result, gpointer self);
  void load_with(const char *state);
  static void refocused(GObject *view, GAsyncResult *result, gpointer self);
  void loaded();
  void refocus();
  void heard();
  void finish();
  void drop_picture();

  struct SurfaceDestroy {
    void operator()(cairo_surface_t *surface) const {
      cairo_surface_destroy(surface);
    }
  };

  WebKitWebView *view_;
  WebKitUserContentManager *manager_;
  PageLock &lock_;
  KeyHold &keys_;
  GCancellable *cancellable_;
  bool running_ = false;
  HearFocus hear_;
  // Set once the fresh page has painted, and once its focus was heard.
  bool shown_ = false;
  bool heard_ = false;
  guint refocus_timer_ = 0;
  int refocus_tries_ = 0;
  // The page as it was, drawn over the view while the fresh one loads.
  std::unique_ptr<cairo_surface_t, SurfaceDestroy> picture_;
  gulong draw_handler_ = 0;
  gulong load_handler_ = 0;
  WebKitUserScript *restore_ = nullptr;
};

} // namespace vortema
