#include "application.h"

#include "app_identity.h"
#include "ending_signals.h"
#include "fatal.h"
#include "window_actions.h"

#include <cstdlib>
#include <utility>

namespace vortema {
namespace {

// The application registered under the id, or the end of this process where
// a copy already runs: that copy is asked to present its window. `activate`
// is connected before anything can run the main loop, so that such a request
// is never missed.
GtkApplication *registered_application(GCallback activate, gpointer data) {
  g_autoptr(GtkApplication) app =
      gtk_application_new(application_id, G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect_swapped(app, "activate", activate, data);
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    fatal(std::string("the application could not be registered: ") +
          error->message);
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    std::_Exit(g_application_run(G_APPLICATION(app), 0, nullptr));
  }
  return std::exchange(app, nullptr);
}

} // namespace

Application::Application(std::string page_text) {
  app_.reset(registered_application(G_CALLBACK(+[](Application *self) {
                                      gtk_window_present(
                                          GTK_WINDOW(self->window_.window));
                                    }),
                                    this));
  window_ = build_main_window(app_.get());
  clipboard_ = std::make_unique<ClipboardBridge>(GTK_WINDOW(window_.window));
  announcer_ = std::make_unique<Announcer>(window_.content);
  view_ = std::make_unique<WebView>(
      window_.content, std::move(page_text),
      [this](std::string_view body) { page_message(body); });
  caret_browsing_ = std::make_unique<CaretBrowsing>(view_->get());
  zoom_ = std::make_unique<PageZoom>(view_->get());
  caret_rest_ = std::make_unique<CaretRest>(view_->get());
  add_window_actions(app_.get(), window_.window, *zoom_);
  // The window never closes itself: its close ends the app.
  g_signal_connect_swapped(window_.window, "delete-event",
                           G_CALLBACK(+[](Application *self) -> gboolean {
                             self->end();
                             return TRUE;
                           }),
                           this);
  end_on_signals(
      +[](gpointer self) -> gboolean {
        static_cast<Application *>(self)->end();
        return G_SOURCE_CONTINUE;
      },
      this);
}

void Application::run() {
  g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
  // Returns only if the window was destroyed from outside.
  std::_Exit(EXIT_SUCCESS);
}

void Application::page_message(std::string_view body) {
  clipboard_->handle_page_message(body);
  announcer_->handle_page_message(body);
}

// Nothing else runs on the way out: the process ends without tearing
// anything down. A second request while the hand-over is awaited changes
// nothing.
void Application::end() {
  clipboard_->after_handover([] { std::_Exit(EXIT_SUCCESS); });
}

} // namespace vortema
