#include "subjects.h"

#include "app_identity.h"
#include "assets.h"
#include "page_text.h"
#include "scripts.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace vortema::bench {
namespace {

std::string page_with_stand_in() {
  std::string page =
      build_page_text(assets::page_template(), assets::catalogue_document());
  // At the end of the head: before the page's own script, and after the
  // charset declaration, which must come within the first 1024 bytes.
  const auto head_end = page.find("</head>");
  if (head_end == std::string::npos) {
    throw std::runtime_error("the page has no </head>");
  }
  page.insert(head_end, "<script>\n" + std::string(scripts::ipc_stand_in()) +
                            "</script>\n");
  return page;
}

} // namespace

Subject app_subject(const std::string &name, const std::string &binary) {
  return {name,
          [binary](const std::filesystem::path &) {
            return std::vector<std::string>{binary};
          },
          {},
          {},
          {}};
}

Subject floor_subject(const std::string &binary, bool default_renderer) {
  Subject floor{default_renderer ? "floor, default renderer" : "floor",
                [binary](const std::filesystem::path &) {
                  return std::vector<std::string>{binary};
                },
                {},
                {},
                {}};
  if (!default_renderer) {
    floor.environment.emplace("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  }
  // Without a bus address GLib would launch a session bus through
  // dbus-launch for the floor (about 45 ms), which the app never does: it
  // sets this address for itself where no bus answers.
  floor.environment.emplace("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  return floor;
}

Subject with_blinking_off(Subject subject) {
  subject.name += ", blinking off";
  // On X11 without an XSETTINGS manager GTK reads settings.ini; on Wayland
  // GTK takes the desktop's GSettings first, here from a key file.
  subject.environment["GSETTINGS_BACKEND"] = "keyfile";
  subject.command = [command = std::move(subject.command)](
                        const std::filesystem::path &work) {
    // The folder that the runner gives as XDG_CONFIG_HOME (fresh_home.h).
    const auto config = work / "config";
    std::filesystem::create_directories(config / "gtk-3.0");
    std::ofstream(config / "gtk-3.0" / "settings.ini")
        << "[Settings]\ngtk-cursor-blink=false\n";
    std::filesystem::create_directories(config / "glib-2.0" / "settings");
    std::ofstream(config / "glib-2.0" / "settings" / "keyfile")
        << "[org/gnome/desktop/interface]\ncursor-blink=false\n";
    return command(work);
  };
  return subject;
}

Subject with_desktop_buses(Subject subject, const std::string &script) {
  subject.name += ", desktop buses";
  subject.buses_script = script;
  return subject;
}

Subject chromium_subject(const std::string &binary) {
  return {"Chromium",
          [binary](const std::filesystem::path &work) {
            const auto page = work / "page.html";
            std::ofstream(page, std::ios::binary) << page_with_stand_in();
            std::vector<std::string> command{
                binary,
                "--app=file://" + page.string(),
                "--user-data-dir=" + (work / "profile").string(),
                "--window-size=" + std::to_string(window_width) + "," +
                    std::to_string(window_height),
                "--no-first-run",
                "--no-default-browser-check",
                "--disable-background-networking",
                "--disable-component-update",
                "--disable-sync",
                "--disable-gpu",
            };
            // As root, Chromium starts only without its sandbox.
            if (geteuid() == 0) {
              command.emplace_back("--no-sandbox");
            }
            return command;
          },
          {},
          {},
          {}};
}

} // namespace vortema::bench
