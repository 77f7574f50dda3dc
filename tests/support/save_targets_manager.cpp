// A minimal clipboard manager for tests. It owns CLIPBOARD_MANAGER and learns
// the clipboard text only through a SAVE_TARGETS request: it then fetches the
// text as UTF8_STRING, takes the CLIPBOARD selection over and serves the text
// from then on, also after its owner has exited.
//   save_targets_manager [--at-once]  answers every SAVE_TARGETS request
//   save_targets_manager --slow       fetches the text only 40 ms after
//                                     the request, then answers it
//   save_targets_manager --hang       never answers one (a hung manager)
// Prints "ready" on standard output once it owns CLIPBOARD_MANAGER, and
// "asked" on each SAVE_TARGETS request as it arrives.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Atoms {
  Atom clipboard;
  Atom manager;
  Atom save_targets;
  Atom targets;
  Atom utf8;
  Atom saved;
};

void reply(Display *display, const XSelectionRequestEvent &request,
           Atom property) {
  XEvent event{};
  event.xselection.type = SelectionNotify;
  event.xselection.requestor = request.requestor;
  event.xselection.selection = request.selection;
  event.xselection.target = request.target;
  event.xselection.property = property;
  event.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &event);
  XFlush(display);
}

// Fetches the clipboard text from its owner into `text`.
bool fetch_text(Display *display, Window window, const Atoms &atoms,
                std::string &text) {
  XConvertSelection(display, atoms.clipboard, atoms.utf8, atoms.saved, window,
                    CurrentTime);
  XEvent event;
  do {
    XNextEvent(display, &event);
  } while (event.type != SelectionNotify ||
           event.xselection.selection != atoms.clipboard);
  if (event.xselection.property == None) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char *data = nullptr;
  XGetWindowProperty(display, window, atoms.saved, 0, 1 << 24, True,
                     AnyPropertyType, &type, &format, &count, &remaining,
                     &data);
  const bool whole = type == atoms.utf8 && remaining == 0;
  if (whole) {
    text.assign(reinterpret_cast<const char *>(data), count);
  }
  if (data != nullptr) {
    XFree(data);
  }
  return whole;
}

void serve_clipboard(Display *display, const XSelectionRequestEvent &request,
                     const Atoms &atoms, const std::string &text) {
  if (request.target == atoms.targets) {
    const Atom offered[] = {atoms.targets, atoms.utf8};
    XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char *>(offered), 2);
    reply(display, request, request.property);
  } else if (request.target == atoms.utf8) {
    XChangeProperty(display, request.requestor, request.property, atoms.utf8, 8,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char *>(text.data()),
                    static_cast<int>(text.size()));
    reply(display, request, request.property);
  } else {
    reply(display, request, None);
  }
}

} // namespace

int main(int argc, char **argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "save_targets_manager: no display\n");
    return 1;
  }
  const Atoms atoms{XInternAtom(display, "CLIPBOARD", False),
                    XInternAtom(display, "CLIPBOARD_MANAGER", False),
                    XInternAtom(display, "SAVE_TARGETS", False),
                    XInternAtom(display, "TARGETS", False),
                    XInternAtom(display, "UTF8_STRING", False),
                    XInternAtom(display, "FIXTURE_SAVED", False)};
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display),
                                            0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atoms.manager, window, CurrentTime);
  if (XGetSelectionOwner(display, atoms.manager) != window) {
    std::fprintf(stderr, "save_targets_manager: manager already runs\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  std::string text;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionRequest) {
      continue;
    }
    const XSelectionRequestEvent &request = event.xselectionrequest;
    if (request.selection == atoms.clipboard) {
      serve_clipboard(display, request, atoms, text);
    } else if (request.selection == atoms.manager &&
               request.target == atoms.save_targets) {
      std::printf("asked\n");
      std::fflush(stdout);
      if (mode == "--hang") {
        continue;
      }
      if (mode == "--slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
      }
      const bool saved = fetch_text(display, window, atoms, text);
      if (saved) {
        XSetSelectionOwner(display, atoms.clipboard, window, CurrentTime);
      }
      reply(display, request, saved ? request.property : None);
    } else {
      reply(display, request, None);
    }
  }
}
