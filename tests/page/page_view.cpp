/*
 * Shows a page in a real GTK window and lets tests drive it with JavaScript. The constructor runs
 * the main loop until the load ends and then adds the helper functions that install() and others
 * rely on. A call becomes a line of script, runs inside an async wrapper and comes back as parsed
 * JSON, while messages the page posts arrive through the callback and are stored in one of two
 * lists. Script errors and timeouts are recorded as test failures and do not throw, so callers
 * carry on with null.
 */
#include "page_view.h"

#include "page_message.h"

#include "app_identity.h"
#include "assets.h"
#include "page_function.h"
#include "page_scripts.h"
#include "page_text.h"
#include "poll_until.h"
#include "web_view.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;
using testbed::spin_until;

} // namespace

std::string standard_page_text() {
  return build_page_text(assets::page_template(), assets::catalogue_document());
}

PageView::PageView() : PageView(standard_page_text()) {}

PageView::PageView(const std::string &page_text) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window_), window_width, window_height);
  GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), box);
  gtk_widget_show_all(window_);
  bool loaded = false;
  // The callback holds `this`, so the object must stay where it was built.
  web_view_.emplace(GTK_BOX(box), page_text, [this](std::string_view body) {
    if (const auto words = announcement_text(body)) {
      announcements_.emplace_back(*words);
    } else {
      messages_.emplace_back(body);
    }
    // Announcements are forwarded too, though they are stored apart from the messages.
    if (forward_) {
      forward_(body);
    }
  });
  g_signal_connect(
      view(), "load-changed",
      G_CALLBACK(+[](WebKitWebView *, WebKitLoadEvent event, gpointer flag) {
        if (event == WEBKIT_LOAD_FINISHED) {
          *static_cast<bool *>(flag) = true;
        }
      }),
      &loaded);
  const bool in_time =
      spin_until([&] { return loaded; }, std::chrono::seconds(30));
  // The handler points at a local variable, so it must be gone before the constructor returns,
  // even after a timeout.
  g_signal_handlers_disconnect_by_data(view(), &loaded);
  if (!in_time) {
    ADD_FAILURE() << "the page did not finish loading";
  }
  run_script(page_scripts::page_view());
}

PageView::~PageView() {
  web_view_.reset();
  // GTK keeps its own reference to a top-level window until it is destroyed.
  gtk_widget_destroy(window_);
}

json PageView::call_with(std::string_view function, const json &arguments) {
  // Spreads the array into arguments: call("hasInnerSize", 800, 600) runs "return
  // hasInnerSize(...[800,600]);".
  return eval("return " + std::string(function) + "(..." + arguments.dump() +
              ");");
}

void PageView::install(std::string_view script) {
  // The key is the address of the text, not its content. It is entered before the script runs, so
  // a script that failed is not tried again.
  if (!installed_.insert(script.data()).second) {
    return;
  }
  call("rememberFunctions");
  run_script(script);
  const auto replaced = call("replacedFunctions");
  if (replaced != json::array()) {
    ADD_FAILURE() << "a test script replaces the page's " << replaced.dump();
  }
}

void PageView::run_script(std::string_view script) {
  run_script_in_page(web_view_->get(), script);
}

void run_script_in_page(WebKitWebView *view, std::string_view script) {
  const auto result =
      testbed::run_page_script(view, script, std::chrono::seconds(60));
  if (!result.text) {
    ADD_FAILURE() << "the script did not run: "
                  << (result.finished ? result.error : "no answer in time");
  }
}

json PageView::eval(std::string_view body) {
  return run_in_page(web_view_->get(), body);
}

json run_in_page(WebKitWebView *view, std::string_view body) {
  // The inner function lets `body` use return and await. The line break after it keeps a closing
  // line comment from swallowing the bracket, and undefined becomes null because
  // JSON.stringify(undefined) gives no text.
  const std::string wrapped =
      "const result = await (async () => {\n" + std::string(body) +
      "\n})();\nreturn JSON.stringify(result === undefined ? null : result);";
  const auto result = testbed::call_page_function(view, wrapped, nullptr,
                                                  std::chrono::seconds(60));
  if (!result.finished) {
    ADD_FAILURE() << "the script did not finish: " << body;
    return nullptr;
  }
  if (!result.text) {
    ADD_FAILURE() << "the script failed: " << result.error << "\n" << body;
    return nullptr;
  }
  return json::parse(*result.text);
}

void PageView::spin(std::chrono::milliseconds duration) {
  // The condition is never met, so the loop runs for the whole duration.
  spin_until([] { return false; }, duration);
}

void PageView::resize(int width, int height) {
  gtk_window_resize(GTK_WINDOW(window_), width, height);
  const bool resized = spin_until(
      [&] {
        spin(std::chrono::milliseconds(20));
        return call("hasInnerSize", width, height) == true;
      },
      std::chrono::seconds(10));
  if (!resized) {
    ADD_FAILURE() << "the page did not take the size " << width << "x"
                  << height;
  }
}

std::vector<CatalogueKeys> catalogue_keys(PageView &page) {
  std::vector<CatalogueKeys> keys;
  for (const auto &entry : page.call("catalogueKeys")) {
    keys.push_back({entry[0].get<std::string>(),
                    entry[1].get<std::vector<std::string>>()});
  }
  return keys;
}

} // namespace vortema::testing
