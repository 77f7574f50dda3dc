#pragma once

#include "announcer.h"
#include "caret_rest.h"
#include "clipboard_bridge.h"
#include "main_window.h"
#include "page_zoom.h"
#include "sandbox_probe.h"
#include "screen_reader_watch.h"
#include "web_view.h"

#include <gtk/gtk.h>

#include <string>

namespace vortema {

// The app: its one window with the page, and everything the window's and
// the page's signals reach, built once, in order, and ended once. Call it
// with GTK started.
class Application {
public:
  // Registers the process under the application identifier (a second copy
  // hands over to the first, which presents its window, and ends here with
  // status 0), opens the window and starts the page.
  explicit Application(std::string page_text);
  ~Application();
  // Signals hold on to this object.
  Application(const Application &) = delete;
  Application &operator=(const Application &) = delete;
  Application(Application &&) = delete;
  Application &operator=(Application &&) = delete;

  // Runs until the window's close is requested, then ends the process with
  // status 0, once the clipboard has been handed over. If the page cannot
  // load, it ends with status 1, after saying why on standard error.
  [[noreturn]] void run();

private:
  static GtkApplication *registered_application(Application *self);
  void page_message(std::string_view body);
  void page_loading(const GError *failure);
  void close_requested();
  [[noreturn]] void end();
  [[noreturn]] static void leave(int status);

  GtkApplication *const app_;
  // Its trial runs while the window is built; a second copy, which ends at
  // registration, never starts one.
  SandboxProbe sandbox_;
  const MainWindow window_;
  ClipboardBridge clipboard_;
  Announcer announcer_;
  WebView view_;
  ScreenReaderWatch reader_;
  PageZoom zoom_;
  CaretRest caret_;
  // Start-up is done once the page is about to load. A close requested
  // before then waits for it, so that nothing half-made (the request
  // filter's scratch folder) is left behind, and ends the app before the
  // page's web processes start: a web process's sandbox still being set up
  // as the app ends fails on its bus proxy, which ends with the app, and
  // says so on standard error.
  bool starting_ = true;
  bool close_requested_ = false;
};

} // namespace vortema
