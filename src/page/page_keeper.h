#pragma once

#include "pinned.h"
#include "reload_backoff.h"

#include <webkit2/webkit2.h>

#include <string>

namespace vortema {

// Keeps the view on its own page for good: every navigation but the view's
// own loads of the page text is refused, no new window opens, and a web
// process that dies has the page loaded again, fresh (with back-off, and not
// forever). The view must outlive the lock.
class PageKeeper : Pinned {
public:
  PageKeeper(WebKitWebView *view, std::string page_text);
  ~PageKeeper();

  // Loads the page text as the view's own load: inline HTML with no base
  // address.
  void load();

private:
  static gboolean decide_policy(WebKitWebView *view,
                                WebKitPolicyDecision *decision,
                                WebKitPolicyDecisionType type, gpointer self);
  static void web_process_terminated(WebKitWebView *view,
                                     WebKitWebProcessTerminationReason reason,
                                     gpointer self);

  WebKitWebView *view_;
  const std::string page_text_;
  // Set while the view's own load of its page is on its way.
  bool load_expected_ = false;
  ReloadBackoff backoff_{};
  gint64 loaded_at_us_ = 0;
  guint pending_reload_ = 0;
};

} // namespace vortema
