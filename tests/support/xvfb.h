#pragma once

#include <gio/gio.h>

#include <string>

namespace vortema::testing {

// A private X server, started with a free display number and stopped when
// the object goes away.
class Xvfb {
public:
  explicit Xvfb(int width = 1600, int height = 1000);
  ~Xvfb();
  Xvfb(const Xvfb &) = delete;
  Xvfb &operator=(const Xvfb &) = delete;
  Xvfb(Xvfb &&) = delete;
  Xvfb &operator=(Xvfb &&) = delete;

  // The value for DISPLAY, such as ":3".
  const std::string &display() const { return display_; }

private:
  GSubprocess *server_ = nullptr;
  std::string display_;
};

} // namespace vortema::testing
