#include "caret_listeners.h"

#include <algorithm>

namespace vortema {
namespace {

// Whether a listener for `event` hears the caret move in a text: a listener
// for that event, for every event on objects, or for every event.
bool hears_caret(std::string_view event) {
  while (event.ends_with(':')) {
    event.remove_suffix(1);
  }
  return event.empty() || event == "Object" ||
         event.starts_with("Object:TextCaretMoved");
}

} // namespace

void CaretListeners::registered(std::string_view listener,
                                std::string_view event) {
  if (hears_caret(event)) {
    listeners_.emplace(listener, event);
  }
}

void CaretListeners::deregistered(std::string_view listener,
                                  std::string_view event) {
  std::erase_if(listeners_, [&](const auto &registration) {
    return registration.first == listener &&
           std::string_view(registration.second).starts_with(event);
  });
}

} // namespace vortema
