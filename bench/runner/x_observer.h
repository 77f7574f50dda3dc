#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

namespace vortema::bench {

using Clock = std::chrono::steady_clock;

// A client of one X server that watches, as a user's desktop would see it,
// for the first top-level window to be mapped and for the first change of
// the CLIPBOARD selection's owner, and that can press Enter and read the
// clipboard. Events are taken as they arrive, so each is timed within the
// latency of one select() wake-up.
class XObserver {
public:
  explicit XObserver(const std::string &display);
  ~XObserver();
  XObserver(const XObserver &) = delete;
  XObserver &operator=(const XObserver &) = delete;
  XObserver(XObserver &&) = delete;
  XObserver &operator=(XObserver &&) = delete;

  // Takes every event that arrives until `until`, or until one of the two
  // observed moments happens.
  void take_events_until(Clock::time_point until);

  // The first mapped top-level window at least 600 pixels wide.
  std::optional<Window> window() const { return window_; }
  Clock::time_point window_mapped_at() const { return window_mapped_at_; }
  // When another client first took the CLIPBOARD selection.
  std::optional<Clock::time_point> clipboard_taken_at() const {
    return clipboard_taken_at_;
  }

  // How often another client has taken the CLIPBOARD selection, and when it
  // last did.
  int clipboard_changes() const { return clipboard_changes_; }
  Clock::time_point clipboard_last_taken_at() const {
    return clipboard_last_taken_at_;
  }
  // Takes events until the CLIPBOARD selection has kept its owner for
  // `quiet`, or until `limit` has passed.
  void wait_for_clipboard_quiet(std::chrono::milliseconds quiet,
                                std::chrono::milliseconds limit);

  // Gives the window the keyboard focus and presses and releases Enter.
  void press_enter(Window window);
  // The CLIPBOARD contents as UTF-8 text, or nothing if the owner does not
  // answer within `limit`.
  std::optional<std::string> read_clipboard(std::chrono::milliseconds limit);

private:
  void take(XEvent &event);
  std::optional<std::string> take_property(Atom property);

  Display *display_;
  Window own_window_;
  int fixes_event_base_ = 0;
  std::optional<Window> window_;
  Clock::time_point window_mapped_at_{};
  std::optional<Clock::time_point> clipboard_taken_at_;
  int clipboard_changes_ = 0;
  Clock::time_point clipboard_last_taken_at_{};
};

} // namespace vortema::bench
