#pragma once

#include "page_view.h"

#include <string>
#include <vector>

namespace vortema::testing {

// A person's keyboard and pointer: xdotool gives the page's window the X
// input focus and sends key presses and clicks through the X server (XTEST),
// so GTK and WebKit get them as from real devices. Each call returns once the
// page has received every key release or button release, that is after the
// page has handled them.
class Person {
public:
  explicit Person(PageView &page);

  // Presses each key in turn: xdotool key names ("Tab", "space", "Return",
  // "shift+Tab").
  void press_each(const std::vector<std::string> &keys);

  // Presses `key` `times` times.
  void press(const std::string &key, int times = 1) {
    press_each(std::vector<std::string>(static_cast<std::size_t>(times), key));
  }

  // Holds `key` down long enough for the keyboard to repeat it.
  void hold(const std::string &key);

  // Types ASCII text, one key per character.
  void type(const std::string &text);

  // Clicks the middle of the element that `selector` finds, or the point
  // `dx`, `dy` CSS pixels away from it, `times` times in a row (2 is a
  // double click).
  void click(const std::string &selector, int dx = 0, int dy = 0,
             int times = 1);

  // Presses the button on the middle of the element that `from` finds,
  // moves to the middle of the one that `to` finds and lets go there.
  void drag(const std::string &from, const std::string &to);

private:
  // The element's middle in the window's coordinates, once it is scrolled
  // into view.
  std::vector<std::string> point(const std::string &selector, int dx = 0,
                                 int dy = 0);
  void run(const std::vector<std::string> &xdotool);
  void wait_for(const char *counter, int count);

  PageView &page_;
  std::string window_;
  int keyups_ = 0;
  int clicks_ = 0;
};

} // namespace vortema::testing
