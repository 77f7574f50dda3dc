#pragma once

#include "command.h"

#include <string>

namespace vortema::testing {

// The CLIPBOARD selection's text as another X client reads it (xclip), on the
// display of `env`, or else of this process. Empty when nobody offers it; an
// xclip that cannot run to its end fails the current test.
std::string x_clipboard_text(const EnvironmentChanges &env = {});

} // namespace vortema::testing
