#include "application.h"

#include "app_identity.h"
#include "fatal.h"
#include "sandbox_leftovers.h"
#include "window_actions.h"

#include <cstdio>
#include <cstdlib>

namespace vortema {

Application::Application(std::string page_text)
    : app_(registered_application(this)), window_(build_main_window(app_)),
      clipboard_(GTK_WINDOW(window_.window)), announcer_(window_.content),
      view_(
          window_.content, std::move(page_text),
          [this](std::string_view body) { page_message(body); },
          [this](const GError *failure) { page_loading(failure); },
          sandbox_.usable()),
      reader_(view_.get(),
              [this] {
                return view_.load_afresh([this](std::function<void()> heard) {
                  reader_.await_focus_event(std::move(heard));
                });
              }),
      zoom_(view_.get()), caret_(view_.get()) {
  add_window_actions(app_, window_.window, zoom_);
  // The window never closes itself: its close ends the app.
  g_signal_connect_swapped(window_.window, "delete-event",
                           G_CALLBACK(+[](Application *self) -> gboolean {
                             self->close_requested();
                             return TRUE;
                           }),
                           this);
}

Application::~Application() {
  g_signal_handlers_disconnect_by_data(app_, this);
  gtk_widget_destroy(GTK_WIDGET(window_.window));
  g_object_unref(app_);
}

// `activate` is connected before the application can hear of a second copy:
// from registration on, a second copy's request to present the window can
// arrive whenever the main loop runs.
GtkApplication *Application::registered_application(Application *self) {
  GtkApplication *app =
      gtk_application_new(application_id, G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect_swapped(
      app, "activate", G_CALLBACK(+[](Application *running) {
        gtk_window_present(GTK_WINDOW(running->window_.window));
      }),
      self);
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    fatal(std::string("the application could not be registered: ") +
          error->message);
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    // Asks the running copy to present its window.
    std::_Exit(g_application_run(G_APPLICATION(app), 0, nullptr));
  }
  return app;
}

void Application::run() {
  g_application_run(G_APPLICATION(app_), 0, nullptr);
  // Returns only if the window was destroyed from outside.
  leave(EXIT_SUCCESS);
}

void Application::page_message(std::string_view body) {
  clipboard_.handle_page_message(body);
  announcer_.handle_page_message(body);
}

void Application::page_loading(const GError *failure) {
  if (failure != nullptr) {
    std::fprintf(stderr,
                 "Error: the page's request filter could not be made: %s\n",
                 failure->message);
    std::fflush(stderr);
    leave(EXIT_FAILURE);
  }
  starting_ = false;
  if (close_requested_) {
    end();
  }
}

void Application::close_requested() {
  // A second request, while the hand-over runs the main loop or start-up
  // still runs, changes nothing.
  if (close_requested_) {
    return;
  }
  close_requested_ = true;
  if (!starting_) {
    end();
  }
}

void Application::end() {
  clipboard_.finish_handover();
  leave(EXIT_SUCCESS);
}

// Every end once the view exists: nothing of the web processes' sandbox
// stays behind, and nothing else runs on the way out.
void Application::leave(int status) {
  remove_sandbox_leftovers();
  std::_Exit(status);
}

} // namespace vortema
