#pragma once

#include "web_view.h"

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vortema::testing {

// The app's real web view with the real page text (or a given one) in a real
// window, recording every body the page posts through window.ipc.postMessage.
class PageView {
public:
  PageView();
  explicit PageView(const std::string &page_text);
  ~PageView();
  PageView(const PageView &) = delete;
  PageView &operator=(const PageView &) = delete;
  PageView(PageView &&) = delete;
  PageView &operator=(PageView &&) = delete;

  // Runs `body` as the body of an async function in the page (it may await
  // and returns a JSON-serialisable value) and gives back what it returned.
  // A script error fails the current test and yields null.
  nlohmann::ordered_json eval(std::string_view body);

  // Calls a function of the page, or of a script installed into it, with the
  // arguments as JSON values, awaits what it returns and gives that back, as
  // eval() does.
  template <typename... Arguments>
  nlohmann::ordered_json call(std::string_view function,
                              const Arguments &...arguments) {
    return call_with(function, nlohmann::ordered_json::array(
                                   {nlohmann::ordered_json(arguments)...}));
  }

  // Installs a script of top-level function declarations (page_scripts.h)
  // into the page; installing it again does nothing. One that fails, or that
  // would replace a function of the page, fails the current test.
  void install(std::string_view script);
  // Runs a script as global code in the page; one that fails fails the
  // current test.
  void run_script(std::string_view script);

  // Every message the page posted, but its announcements.
  const std::vector<std::string> &messages() const { return messages_; }
  // The words of every announcement the page posted.
  const std::vector<std::string> &announcements() const {
    return announcements_;
  }

  // Hands every later message, once recorded, to `handler` as well.
  void forward_messages_to(PageMessageHandler handler) {
    forward_ = std::move(handler);
  }

  // Runs the main loop for the given time.
  void spin(std::chrono::milliseconds duration);

  // Sets the window's inner size and waits until the page has the new size.
  void resize(int width, int height);

  GtkWidget *window() const { return window_; }
  GtkWidget *view() const { return GTK_WIDGET(web_view_->get()); }

private:
  nlohmann::ordered_json call_with(std::string_view function,
                                   const nlohmann::ordered_json &arguments);

  GtkWidget *window_ = nullptr;
  std::optional<WebView> web_view_;
  std::vector<std::string> messages_;
  std::vector<std::string> announcements_;
  PageMessageHandler forward_;
  std::set<const char *> installed_;
};

// The catalogue's keys, in order: each category key with its subcategory keys.
struct CatalogueKeys {
  std::string key;
  std::vector<std::string> subs;
};

// The keys of the catalogue the page holds, read from the page's `cats`.
std::vector<CatalogueKeys> catalogue_keys(PageView &page);

// Runs `body` as the body of an async function in the page that `view`
// shows, as PageView::eval() does.
nlohmann::ordered_json run_in_page(WebKitWebView *view, std::string_view body);
// Runs a script as global code in the page that `view` shows, as
// PageView::run_script() does.
void run_script_in_page(WebKitWebView *view, std::string_view script);

// The page text the app shows: the template with the catalogue inserted.
std::string standard_page_text();

} // namespace vortema::testing
