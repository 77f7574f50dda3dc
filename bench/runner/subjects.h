#pragma once

#include "child_environment.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vortema::bench {

// One program under measurement.
struct Subject {
  std::string name;
  // The command line, given the run's own empty folder (which the command
  // may fill, and which serves as the program's home).
  std::function<std::vector<std::string>(const std::filesystem::path &work)>
      command;
  // Set in its environment on top of the runner's own (see fresh_home.h).
  testbed::EnvironmentChanges environment;
  // The start-up probe preloaded into it (probe/timeline_probe.cpp), if any.
  std::string probe;
  // If given, the script that starts a desktop session's buses for it
  // (bench/desktop-buses): a session bus with the accessibility bus.
  std::string buses_script;
};

Subject app_subject(const std::string &name, const std::string &binary);

// The floor runs with the renderer the app chooses for itself at start-up
// (WEBKIT_DISABLE_DMABUF_RENDERER=1), so that the two differ only in what
// the app does on top of a bare view; or, with `default_renderer`, with
// whatever WebKit picks by default. Like the app where no bus answers, it
// neither connects to a session bus nor launches one.
Subject floor_subject(const std::string &binary, bool default_renderer = false);

// The same subject on a desktop that has the caret's blinking switched off:
// gtk-cursor-blink=false in its settings.ini (X11) and cursor-blink=false in
// its GSettings (Wayland).
Subject with_blinking_off(Subject subject);

// The same subject in a desktop session's buses: a private session bus with
// the accessibility bus on it, and the accessibility bridge on, as on a
// desktop.
Subject with_desktop_buses(Subject subject, const std::string &script);

// The same page in a Chromium app window, with a fresh profile and the
// browser's network and background features off. The page text gets a small
// window.ipc stand-in (see subjects.cpp) for this subject only.
Subject chromium_subject(const std::string &binary);

} // namespace vortema::bench
