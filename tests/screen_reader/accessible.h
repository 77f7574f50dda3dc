#pragma once

#include "app_harness.h"

#include <atspi/atspi.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vortema::testing {

// What a screen reader reads through libatspi, on the accessibility bus that
// this process was started with (AT_SPI_BUS_ADDRESS, before atspi_init).

} // namespace vortema::testing

// libatspi declares no cleanup of its own: g_autoptr(AtspiAccessible) holds a
// reference and drops it at the end of its scope.
G_DEFINE_AUTOPTR_CLEANUP_FUNC(AtspiAccessible, g_object_unref)

namespace vortema::testing {

// Functions returning an AtspiAccessible * or a GPtrArray * give the caller
// a reference of its own (for g_autoptr).

// The role's name ("push button", "heading").
std::string role_of(AtspiAccessible *object);
std::string name_of(AtspiAccessible *object);
// Its text if it has the text interface, or else its name, with every run of
// white space read as one space and none at the ends.
std::string text_of(AtspiAccessible *object);
bool has_state(AtspiAccessible *object, AtspiStateType state);
// An object attribute's value ("container-live"), empty when it has none.
std::string attribute_of(AtspiAccessible *object, const char *name);
int process_of(AtspiAccessible *object);
// Its children, in order; the array holds a reference to each.
GPtrArray *children_of(AtspiAccessible *object);
// The first object, depth first from `root` itself, that `match` accepts;
// null if none does.
AtspiAccessible *find(AtspiAccessible *root,
                      const std::function<bool(AtspiAccessible *)> &match);
// The middle of its area, relative to its window.
std::pair<int, int> centre_of(AtspiAccessible *object);

// The accessible application of the process, once it has registered; null if
// it has not registered in time. Every read of it and of what it holds asks
// the app afresh: libatspi answers from its cache only inside
// atspi_event_main() or once a cache mask is set, and none is. A mask of
// ATSPI_CACHE_NONE would hang this process: libatspi, loading the app's tree
// over its direct connection to the app, then asks for each object's states
// from inside its dispatch of that connection and waits for itself.
AtspiAccessible *application_of(int pid, std::chrono::milliseconds limit);

std::string collapse_white_space(const std::string &text);
// The text in upper case, as the page shows its headings.
std::string upper(const std::string &text);
// A line of the prompt text as the page shows it: without the "**" pairs
// that mark the name and the labels bold.
std::string without_bold_marks(const std::string &line);

// Serves this process's main loop, which delivers the events, until `done`
// holds or the time is up; returns `done()`.
bool serve_until(const std::function<bool()> &done,
                 std::chrono::milliseconds limit);

// Hands every event of the given types to `handler` while it lives.
class EventListener {
public:
  using Handler = std::function<void(const AtspiEvent &)>;
  EventListener(const std::vector<std::string> &types, Handler handler);
  ~EventListener();
  EventListener(const EventListener &) = delete;
  EventListener &operator=(const EventListener &) = delete;
  EventListener(EventListener &&) = delete;
  EventListener &operator=(EventListener &&) = delete;

private:
  Handler handler_;
  std::vector<std::string> types_;
  AtspiEventListener *listener_ = nullptr;
};

// The environment of the app with its accessibility bridge on, reaching the
// accessibility bus through this process's session bus.
EnvironmentChanges accessible_app_environment();

} // namespace vortema::testing
