/*
 * Ties the view to one HTML text. load() raises load_expected_, and decide_policy() uses it up for
 * a single navigation and ignores every other policy decision. When the web process dies,
 * web_process_terminated() asks backoff_ for a delay and schedules load() through pending_reload_,
 * which also keeps load_in_new_process() from starting a load of its own meanwhile.
 */
#include "page_lock.h"

#include "session_bus_environment.h"

namespace vortema {

PageLock::PageLock(WebKitWebView *view, std::string page_text, bool sandboxed)
    : view_(view), page_text_(std::move(page_text)), sandboxed_(sandboxed) {
  g_signal_connect(view_, "decide-policy", G_CALLBACK(decide_policy), this);
  g_signal_connect(view_, "create",
                   G_CALLBACK(+[](WebKitWebView *, WebKitNavigationAction *,
                                  gpointer) -> GtkWidget * { return nullptr; }),
                   this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(web_process_terminated), this);
}

PageLock::~PageLock() {
  g_signal_handlers_disconnect_by_data(view_, this);
  // The waiting timer carries a pointer to this lock and must not outlive it.
  if (pending_reload_ != 0) {
    g_source_remove(pending_reload_);
  }
}

void PageLock::load() {
  load_expected_ = true;
  loaded_at_us_ = g_get_monotonic_time();
  // A load launches the page's web process when none runs.
  const auto launch = [this] {
    webkit_web_view_load_html(view_, page_text_.c_str(), nullptr);
  };
  if (sandboxed_) {
    launch_without_missing_bus(launch);
  } else {
    launch();
  }
}

bool PageLock::load_in_new_process() {
  // The reload already waiting will bring the page back, so nothing is started here and the caller
  // is told so.
  if (pending_reload_ != 0) {
    return false;
  }
  // Its end is reported as asked for, which is not a death.
  webkit_web_view_terminate_web_process(view_);
  load();
  return true;
}

gboolean PageLock::decide_policy(WebKitWebView *,
                                 WebKitPolicyDecision *decision,
                                 WebKitPolicyDecisionType type, gpointer self) {
  auto &lock = *static_cast<PageLock *>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      lock.load_expected_) {
    // One announcement lets one navigation through; left set, it would admit the next one too.
    lock.load_expected_ = false;
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

void PageLock::web_process_terminated(WebKitWebView *,
                                      WebKitWebProcessTerminationReason reason,
                                      gpointer self) {
  auto &lock = *static_cast<PageLock *>(self);
  // pending_reload_ has room for one timer, so a further death while it waits schedules nothing.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ||
      lock.pending_reload_ != 0) {
    return;
  }
  const auto delay = lock.backoff_.after_death(
      std::chrono::microseconds(g_get_monotonic_time() - lock.loaded_at_us_));
  // No delay means no further reload: the page stays gone.
  if (!delay) {
    return;
  }
  lock.pending_reload_ = g_timeout_add(
      static_cast<guint>(delay->count()),
      +[](gpointer data) -> gboolean {
        auto &reloading = *static_cast<PageLock *>(data);
        // Zeroed first, as this source ends on return and its id must not be removed later.
        reloading.pending_reload_ = 0;
        reloading.load();
        return G_SOURCE_REMOVE;
      },
      &lock);
}

} // namespace vortema
