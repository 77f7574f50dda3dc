#pragma once

#include "child_process.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vortema::testing {

// Orca, the screen reader, as a person runs it: on the X server `display`
// with a window manager, in this process's session (its D-Bus session bus,
// which leads to the accessibility bus), in a home of its own. It has no
// speech server, so it writes every utterance to its debug log as
// "SPEECH OUTPUT: '…'", which is what this reads.
class Orca {
public:
  explicit Orca(const std::string &display);
  ~Orca();
  Orca(const Orca &) = delete;
  Orca &operator=(const Orca &) = delete;
  Orca(Orca &&) = delete;
  Orca &operator=(Orca &&) = delete;

  // Everything said so far, one utterance each, in order.
  std::vector<std::string> said() const;
  // Waits until an utterance from the `from`th on holds `words` as Orca
  // speaks them (speaks()); whether one did.
  bool wait_until_said(const std::string &words, std::size_t from,
                       std::chrono::milliseconds limit);

private:
  std::string home_;
  std::string log_;
  std::optional<testbed::ChildProcess> window_manager_;
  std::optional<testbed::ChildProcess> orca_;
};

// The utterances of an Orca debug log, in order.
std::vector<std::string> utterances(const std::string &log);

// A text as far as Orca's words can be held against it: its runs of letters
// and digits, each with a space before and after it. Orca leaves punctuation
// out or parts a text at it (".NET MAUI" comes as "NET MAUI", "Serilog
// (.NET)" as "Serilog (. NET)" when it reads by sentence).
std::string spoken_words(const std::string &text);

// Whether `heard` holds `words`, compared on their spoken words.
bool speaks(const std::string &heard, const std::string &words);

} // namespace vortema::testing
