/*
 * Follows an X server's windows and clipboard owner through one connection, and acts on them with
 * synthetic keys and selection requests. The constructor subscribes to the events; each waiting
 * method then empties Xlib's queue, passes events to take() and sleeps in select() until more
 * arrive or its time is up. take() is the one place that updates the recorded window and clipboard
 * state, so the getters change only while one of these methods runs. It all shares one Xlib queue
 * without a lock, so calls belong on one thread.
 */
#include "x_observer.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <sys/select.h>

#include <stdexcept>

namespace vortema::bench {
namespace {

constexpr int least_window_width = 600;

// Focusing a window that is not viewable yet, and similar races, are
// expected here: the caller simply tries again.
int ignore_x_error(Display *, XErrorEvent *) { return 0; }

Atom atom(Display *display, const char *name) {
  return XInternAtom(display, name, False);
}

} // namespace

// The error handler is process-wide and replaces Xlib's own, which would end the process on a
// failed request. The window made here is never mapped; it exists to receive clipboard replies.
XObserver::XObserver(const std::string &display)
    : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open display " + display);
  }
  XSetErrorHandler(ignore_x_error);
  const Window root = DefaultRootWindow(display_);
  own_window_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  // On the root window this mask reports the mapping of its direct children, which is how
  // top-level windows are noticed.
  XSelectInput(display_, root, SubstructureNotifyMask);
  int error_base = 0;
  if (!XFixesQueryExtension(display_, &fixes_event_base_, &error_base)) {
    throw std::runtime_error("the X server lacks the XFIXES extension");
  }
  XFixesSelectSelectionInput(display_, root, atom(display_, "CLIPBOARD"),
                             XFixesSetSelectionOwnerNotifyMask);
  // Waits until the server has handled the subscriptions, so a client started after construction
  // cannot map a window or take the clipboard unnoticed.
  XSync(display_, False);
}

XObserver::~XObserver() { XCloseDisplay(display_); }

void XObserver::take(XEvent &event) {
  const auto now = Clock::now();
  // Override-redirect windows, such as menus and tooltips, are passed over, and once a window is
  // recorded no later one replaces it.
  if (event.type == MapNotify && !window_ && !event.xmap.override_redirect) {
    XWindowAttributes attributes;
    // A zero result means that the attributes could not be read, for example because the window is
    // already gone.
    if (XGetWindowAttributes(display_, event.xmap.window, &attributes) != 0 &&
        attributes.width >= least_window_width) {
      window_ = event.xmap.window;
      window_mapped_at_ = now;
    }
  } else if (event.type == fixes_event_base_ + XFixesSelectionNotify) {
    const auto &notify = reinterpret_cast<XFixesSelectionNotifyEvent &>(event);
    // An owner of None means that the selection was given up, which is not counted as a copy.
    if (notify.owner != None && notify.owner != own_window_) {
      ++clipboard_changes_;
      clipboard_last_taken_at_ = now;
      if (!clipboard_taken_at_) {
        clipboard_taken_at_ = now;
      }
    }
  }
}

void XObserver::take_events_until(Clock::time_point until) {
  // Only a change during this call ends it early. A window found by an earlier call does not, so a
  // caller can go on to wait for the clipboard.
  const bool had_window = window_.has_value();
  const bool had_clipboard = clipboard_taken_at_.has_value();
  const int fd = ConnectionNumber(display_);
  while (true) {
    // The queue must be empty before select(): events that Xlib has already read no longer make
    // the socket readable, and would lie unnoticed until the timeout.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      take(event);
    }
    if (window_.has_value() != had_window ||
        clipboard_taken_at_.has_value() != had_clipboard) {
      return;
    }
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) {
      return;
    }
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    // With 1,500,000 microseconds left, this gives 1 second and 500,000 microseconds.
    timeval timeout{static_cast<time_t>(us / 1000000),
                    static_cast<suseconds_t>(us % 1000000)};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    select(fd + 1, &readable, nullptr, nullptr, &timeout);
  }
}

void XObserver::wait_for_clipboard_quiet(std::chrono::milliseconds quiet,
                                         std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  const int fd = ConnectionNumber(display_);
  // Each new owner moves the end of the quiet period. Before any copy the last time is the clock's
  // epoch, so the wait normally ends at once.
  while (Clock::now() < deadline &&
         Clock::now() < clipboard_last_taken_at_ + quiet) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      take(event);
    }
    timeval timeout{0, 10000};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    select(fd + 1, &readable, nullptr, nullptr, &timeout);
  }
}

void XObserver::press_enter(Window window) {
  // XTest keys go to whichever window has the focus, so the focus request must come first; the
  // server handles one connection's requests in order.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  const KeyCode enter = XKeysymToKeycode(display_, XK_Return);
  XTestFakeKeyEvent(display_, enter, True, CurrentTime);
  XTestFakeKeyEvent(display_, enter, False, CurrentTime);
  XFlush(display_);
}

std::optional<std::string>
XObserver::read_clipboard(std::chrono::milliseconds limit) {
  const Atom property = atom(display_, "VORTEMA_BENCH_CLIPBOARD");
  // The owner answers with a SelectionNotify event after storing the text in the property on our
  // window. A property of None in that event is a refusal and ends the wait without text.
  XConvertSelection(display_, atom(display_, "CLIPBOARD"),
                    atom(display_, "UTF8_STRING"), property, own_window_,
                    CurrentTime);
  XFlush(display_);
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionNotify &&
          event.xselection.requestor == own_window_) {
        return event.xselection.property == None ? std::nullopt
                                                 : take_property(property);
      }
      take(event); // a later owner change, say, still counts
    }
    const int fd = ConnectionNumber(display_);
    timeval timeout{0, 10000};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    select(fd + 1, &readable, nullptr, nullptr, &timeout);
  }
  return std::nullopt;
}

std::optional<std::string> XObserver::take_property(Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char *data = nullptr;
  // The length counts 32-bit units, so up to 64 MiB is read, and True deletes the property once it
  // has been read to its end. A missing property still returns Success but leaves data null, while
  // an empty one yields an empty string.
  if (XGetWindowProperty(display_, own_window_, property, 0, 1 << 24, True,
                         AnyPropertyType, &type, &format, &count, &remaining,
                         &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char *>(data), count);
  XFree(data);
  return text;
}

} // namespace vortema::bench
