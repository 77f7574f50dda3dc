/*
 * Sends real key and pointer events through xdotool and waits until the page has counted them.
 * Each action builds its arguments, run() puts the focus command in front and executes them, and
 * wait_for() then runs the main loop until the page's counter catches up with the one kept here.
 * These totals run on from one action to the next, so an action that adds the wrong number upsets
 * the waits after it as well.
 */
#include "person.h"

#include "command.h"
#include "page_scripts.h"
#include "poll_until.h"

#include <gtest/gtest.h>

#include <chrono>

// Last: the X11 headers it pulls in define macros (None, Status) that clash
// with names in the headers above.
#include <gdk/gdkx.h>

namespace vortema::testing {

using namespace std::chrono_literals;

// Needs the X11 backend and a window that is already realised, since the X window id is read here.
Person::Person(PageView &page)
    : page_(page), window_(std::to_string(
                       GDK_WINDOW_XID(gtk_widget_get_window(page.window())))) {
  page_.install(page_scripts::person());
  page_.call("countInput");
}

void Person::press_each(const std::vector<std::string> &keys) {
  std::vector<std::string> xdotool = {"key"};
  xdotool.insert(xdotool.end(), keys.begin(), keys.end());
  run(xdotool);
  // One release is expected for each entry, a combination such as "shift+Tab" included.
  keyups_ += static_cast<int>(keys.size());
  wait_for("keyups", keyups_);
}

void Person::hold(const std::string &key) {
  run({"keydown", key, "sleep", "1", "keyup", key});
  // Repeats while the key is down add key presses but no releases, so the count rises by one.
  wait_for("keyups", ++keyups_);
}

void Person::type(const std::string &text) {
  run({"type", text});
  // Bytes equal keys only for ASCII text.
  keyups_ += static_cast<int>(text.size());
  wait_for("keyups", keyups_);
}

void Person::click(const std::string &selector, int dx, int dy, int times) {
  std::vector<std::string> xdotool = point(selector, dx, dy);
  xdotool.insert(xdotool.end(),
                 {"click", "--repeat", std::to_string(times), "1"});
  run(xdotool);
  clicks_ += times;
  wait_for("clicks", clicks_);
}

void Person::drag(const std::string &from, const std::string &to) {
  std::vector<std::string> xdotool = point(from);
  xdotool.insert(xdotool.end(), {"mousedown", "1"});
  const auto there = point(to);
  xdotool.insert(xdotool.end(), there.begin(), there.end());
  xdotool.insert(xdotool.end(), {"mouseup", "1"});
  run(xdotool);
  wait_for("clicks", ++clicks_);
}

std::vector<std::string> Person::point(const std::string &selector, int dx,
                                       int dy) {
  const auto centre = page_.call("elementCentre", selector);
  int x = 0;
  int y = 0;
  // xdotool measures from the window's corner, whereas the page measures from the view's.
  gtk_widget_translate_coordinates(page_.view(), page_.window(),
                                   centre[0].get<int>() + dx,
                                   centre[1].get<int>() + dy, &x, &y);
  return {"mousemove", "--window", window_, std::to_string(x),
          std::to_string(y)};
}

void Person::run(const std::vector<std::string> &xdotool) {
  // With --sync, xdotool waits for the focus before it sends the input that follows.
  std::vector<std::string> command = {"xdotool", "windowfocus", "--sync",
                                      window_};
  command.insert(command.end(), xdotool.begin(), xdotool.end());
  // A failed assertion leaves only this function; the caller still goes on to wait.
  ASSERT_EQ(run_command_or_fail(command).exit_status, 0) << command.back();
}

// Runs the main loop until the page's `counter` (keyups or clicks) reaches
// `count`.
void Person::wait_for(const char *counter, int count) {
  const auto seen = [&] { return page_.call("received")[counter]; };
  const bool reached = testbed::poll_until(
      [&] {
        if (seen() >= count) {
          return true;
        }
        // The events reach the page through this main loop. The pause is already spent here, hence
        // the polling interval of 0 ms.
        page_.spin(10ms);
        return false;
      },
      10s, 0ms);
  if (!reached) {
    ADD_FAILURE() << "the page saw " << seen() << " " << counter << ", not "
                  << count;
  }
}

} // namespace vortema::testing
