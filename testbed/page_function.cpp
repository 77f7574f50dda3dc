/*
 * Starts JavaScript in a WebKit view and turns its asynchronous completion into a plain return
 * value. A call hands WebKit a callback, then serves the default main context until that callback
 * has filled in the result or the limit has passed. The two entry points differ in the WebKit call
 * they make and share settle() for reading the outcome. The result has two owners, the waiting
 * caller and the pending callback, so a completion that arrives after the caller has left still
 * writes to live memory.
 */
#include "page_function.h"

#include "poll_until.h"

#include <memory>

namespace vortema::testbed {

namespace {

// Fills `data`'s result from a settled JavaScript value or error.
void settle(std::shared_ptr<PageFunctionResult> &shared, JSCValue *value,
            const GError *error) {
  // The finish calls give either a value or an error, so a null value means that `error` is set
  // and its message can be read.
  auto &out = *shared;
  if (value != nullptr) {
    g_autofree char *text = jsc_value_to_string(value);
    out.text = text;
  } else {
    out.error = error->message;
  }
  // Set on failure too: this flag is what ends the caller's wait.
  out.finished = true;
}

} // namespace

PageFunctionResult call_page_function(WebKitWebView *view,
                                      std::string_view body,
                                      GVariant *arguments,
                                      std::chrono::milliseconds limit) {
  // Shared with the callback, which may come after the time is up.
  auto result = std::make_shared<PageFunctionResult>();
  // The length goes along with the pointer because a string_view need not end in a null byte.
  webkit_web_view_call_async_javascript_function(
      view, body.data(), static_cast<gssize>(body.size()), arguments, nullptr,
      nullptr, nullptr,
      +[](GObject *source, GAsyncResult *async_result, gpointer data) {
        // Takes over the heap-allocated shared_ptr made at the call, so that the callback's share
        // is released on leaving, whatever the outcome.
        const std::unique_ptr<std::shared_ptr<PageFunctionResult>> shared(
            static_cast<std::shared_ptr<PageFunctionResult> *>(data));
        g_autoptr(GError) error = nullptr;
        g_autoptr(JSCValue) value =
            webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), async_result, &error);
        settle(*shared, value, error);
      },
      new std::shared_ptr<PageFunctionResult>(result));
  spin_until([&] { return result->finished; }, limit);
  // A copy: after a timeout it has `finished` false and neither text nor error, and a late
  // callback no longer changes it.
  return *result;
}

PageFunctionResult run_page_script(WebKitWebView *view, std::string_view script,
                                   std::chrono::milliseconds limit) {
  auto result = std::make_shared<PageFunctionResult>();
  webkit_web_view_evaluate_javascript(
      view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
      nullptr,
      +[](GObject *source, GAsyncResult *async_result, gpointer data) {
        const std::unique_ptr<std::shared_ptr<PageFunctionResult>> shared(
            static_cast<std::shared_ptr<PageFunctionResult> *>(data));
        g_autoptr(GError) error = nullptr;
        g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(
            WEBKIT_WEB_VIEW(source), async_result, &error);
        settle(*shared, value, error);
      },
      new std::shared_ptr<PageFunctionResult>(result));
  spin_until([&] { return result->finished; }, limit);
  return *result;
}

} // namespace vortema::testbed
