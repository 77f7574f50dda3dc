#pragma once

#include "announcer.h"
#include "caret_browsing.h"
#include "caret_rest.h"
#include "clipboard_bridge.h"
#include "main_window.h"
#include "owned.h"
#include "page_zoom.h"
#include "pinned.h"
#include "web_view.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>

namespace vortema {

// The app: its one window with the page, and everything the window's and
// the page's signals reach. Built with GTK started, it lives until the
// process ends: every ending leaves through end().
class Application : Pinned {
public:
  // Registers the process under the application identifier (a second copy
  // hands over to the first, which presents its window, and ends here with
  // status 0), opens the window and starts the page.
  explicit Application(std::string page_text);

  // Runs until the window's close is requested (or SIGTERM, SIGINT or
  // SIGHUP comes), then ends the process with status 0, once the clipboard
  // has been handed over.
  [[noreturn]] void run();

private:
  void page_message(std::string_view body);
  void end();

  Owned<GtkApplication> app_;
  MainWindow window_{};
  std::unique_ptr<ClipboardBridge> clipboard_;
  std::unique_ptr<Announcer> announcer_;
  std::unique_ptr<WebView> view_;
  std::unique_ptr<CaretBrowsing> caret_browsing_;
  std::unique_ptr<PageZoom> zoom_;
  std::unique_ptr<CaretRest> caret_rest_;
};

} // namespace vortema
