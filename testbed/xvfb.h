#pragma once

#include "child_process.h"

#include <optional>
#include <string>

namespace vortema::testbed {

// A private X server, started with a free display number and stopped when
// the object goes away.
class Xvfb {
public:
  explicit Xvfb(int width = 1600, int height = 1000);

  // The value for DISPLAY, such as ":3".
  const std::string &display() const { return display_; }
  // Ends the server now, as when a session's display goes away.
  void stop() { server_.reset(); }

private:
  std::optional<ChildProcess> server_;
  std::string display_;
};

} // namespace vortema::testbed
