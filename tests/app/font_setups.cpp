#include "font_setups.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace vortema::testing {
namespace fs = std::filesystem;

namespace {

// The folder of the desktop's own font, from its Debian package, and the
// GTK font that names it.
struct DesktopFont {
  const char *folder; // under TEST_FONTS; null: none
  const char *gtk_font;
};

DesktopFont desktop_font(FontSetup setup) {
  switch (setup) {
  case FontSetup::inter_installed:
    return {"inter", nullptr};
  case FontSetup::cantarell_desktop:
    return {"cantarell", "Cantarell 11"};
  case FontSetup::dejavu_only:
    break;
  }
  return {nullptr, nullptr};
}

} // namespace

std::string name_of(FontSetup setup) {
  switch (setup) {
  case FontSetup::inter_installed:
    return "InterInstalled";
  case FontSetup::cantarell_desktop:
    return "CantarellDesktop";
  case FontSetup::dejavu_only:
    break;
  }
  return "DejaVuOnly";
}

FontHome::FontHome(FontSetup setup) {
  static std::atomic<int> count = 0;
  root_ =
      fs::temp_directory_path() / ("vortema-fonts-" + std::to_string(getpid()) +
                                   "-" + std::to_string(count++));
  fs::create_directories(root_ / "config" / "gtk-3.0");
  fs::create_directories(root_ / "config" / "fontconfig");
  const auto font = desktop_font(setup);
  // A folder is scanned only if it is accepted too, and so are those above
  // it where fontconfig starts from them.
  std::string accepted;
  for (const char *dejavu : {"/usr/share/fonts", "/usr/share/fonts/truetype",
                             "/usr/share/fonts/truetype/dejavu",
                             "/usr/share/fonts/truetype/dejavu/*"}) {
    accepted += std::string("      <glob>") + dejavu + "</glob>\n";
  }
  std::string folders;
  if (font.folder != nullptr) {
    const fs::path folder = fs::path(TEST_FONTS) / font.folder;
    if (!fs::is_directory(folder)) {
      throw std::runtime_error(folder.string() +
                               " is missing (taken from its Debian package "
                               "when the build is configured)");
    }
    folders = "  <dir>" + folder.string() + "</dir>\n";
    accepted += "      <glob>" + folder.string() + "</glob>\n";
    accepted += "      <glob>" + folder.string() + "/*</glob>\n";
  }
  std::ofstream(root_ / "config" / "fontconfig" / "fonts.conf")
      << "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
         "<fontconfig>\n"
      << folders
      << "  <selectfont>\n"
         "    <acceptfont>\n"
      << accepted
      << "    </acceptfont>\n"
         "    <rejectfont><glob>/*</glob></rejectfont>\n"
         "  </selectfont>\n"
         "</fontconfig>\n";
  std::ofstream settings(root_ / "config" / "gtk-3.0" / "settings.ini");
  // A blink time this long shows the caret steadily.
  settings << "[Settings]\ngtk-cursor-blink-time=100000000\n"
              "gtk-enable-animations=false\n";
  // GTK on Wayland reads the desktop's GSettings instead, here from a key
  // file, where a steady caret is one that does not blink.
  fs::create_directories(root_ / "config" / "glib-2.0" / "settings");
  std::ofstream desktop(root_ / "config" / "glib-2.0" / "settings" / "keyfile");
  desktop << "[org/gnome/desktop/interface]\ncursor-blink=false\n"
             "enable-animations=false\n";
  if (font.gtk_font != nullptr) {
    settings << "gtk-font-name=" << font.gtk_font << "\n";
    desktop << "font-name='" << font.gtk_font << "'\n";
  }
}

FontHome::~FontHome() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

testbed::EnvironmentChanges FontHome::environment() const {
  return {{"HOME", root_.string()},
          {"XDG_CONFIG_HOME", (root_ / "config").string()},
          {"XDG_CACHE_HOME", (root_ / "cache").string()},
          {"XDG_DATA_HOME", (root_ / "data").string()},
          {"GSETTINGS_BACKEND", "keyfile"},
          {"LD_PRELOAD", FIXED_RANDOM},
          {"FIXED_RANDOM_NUMBERS", "0.125,0.5,0.875,0.25,0.625,0.375,0.75"}};
}

testbed::EnvironmentChanges users_own_settings() {
  return {{"FONTCONFIG_FILE", "/etc/fonts/fonts.conf"}, {"GDK_GL", ""}};
}

} // namespace vortema::testing
