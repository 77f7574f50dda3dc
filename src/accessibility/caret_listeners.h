#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace vortema {

// The clients of the accessibility bus that hear the caret move in a text,
// as the registry's listener registrations tell: a screen reader listens for
// those, even one started by hand that tells the desktop nothing.
class CaretListeners {
public:
  // `listener` (a bus name) registered for `event` ("Object:TextCaretMoved",
  // a whole kind such as "Object:", or "" for every event).
  void registered(std::string_view listener, std::string_view event);
  // `listener` no longer listens for `event` and its kinds; an empty event
  // (the registry's word for a client that left the bus) is every event.
  void deregistered(std::string_view listener, std::string_view event);
  bool any() const { return !listeners_.empty(); }

private:
  std::set<std::pair<std::string, std::string>, std::less<>> listeners_;
};

} // namespace vortema
