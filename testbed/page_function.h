#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vortema::testbed {

// What a function run in a page gave back.
struct PageFunctionResult {
  bool finished = false;           // false: still running when the time was up
  std::optional<std::string> text; // its value as text; none if it failed
  std::string error;               // why it failed
};

// Runs `body` as the body of an async function in the view's page, with the
// entries of `arguments` (a GVariant dictionary, or null) as its parameters,
// serving this thread's default main context until the function has settled
// or `limit` has passed. Its value comes back as JavaScript's String() of it.
PageFunctionResult call_page_function(WebKitWebView *view,
                                      std::string_view body,
                                      GVariant *arguments,
                                      std::chrono::milliseconds limit);

// Runs `script` as a script of the view's page (its declarations become the
// page's globals, as the page's own script's are), serving this thread's
// default main context until it has run or `limit` has passed. The page's
// Content-Security-Policy refuses eval() to the page itself, not to this.
PageFunctionResult run_page_script(WebKitWebView *view, std::string_view script,
                                   std::chrono::milliseconds limit);

} // namespace vortema::testbed
