#pragma once

#include "child_environment.h"

#include <filesystem>
#include <string>

namespace vortema::testing {

// The desktops whose fonts the pixel tests draw the page with: Debian's
// default (DejaVu alone), Inter installed (the page's third family), and
// GNOME's Cantarell (which fontconfig's system-ui stands for) as the GTK
// font.
enum class FontSetup { dejavu_only, inter_installed, cantarell_desktop };

std::string name_of(FontSetup setup);

// A home of the test's own for the app (HOME and the XDG folders), set up
// as a user of that desktop has it: the user's fontconfig configuration
// shows DejaVu and the desktop's font, and no other font of the machine;
// GTK's settings name the desktop's font and keep the caret shown and
// steady. Removed when the object goes.
class FontHome {
public:
  explicit FontHome(FontSetup setup);
  ~FontHome();
  FontHome(const FontHome &) = delete;
  FontHome &operator=(const FontHome &) = delete;
  FontHome(FontHome &&) = delete;
  FontHome &operator=(FontHome &&) = delete;

  // The app's environment for this home, with the page's random numbers
  // fixed (FIXED_RANDOM), so that a draw is the same in every run.
  testbed::EnvironmentChanges environment() const;

private:
  std::filesystem::path root_;
};

// What a user sets to opt out of the app's own choices: the system's
// fontconfig configuration and GTK's GL as it is by default.
testbed::EnvironmentChanges users_own_settings();

} // namespace vortema::testing
