#pragma once

#include "child_process.h"
#include "command.h"

#include <memory>
#include <string>

namespace vortema::testing {

// The CLIPBOARD selection's text as another X client reads it (xclip), on the
// display of `env`, or else of this process. Empty when nobody offers it; an
// xclip that cannot run to its end fails the current test.
std::string x_clipboard_text(const EnvironmentChanges &env = {});

// The same for the PRIMARY selection: the text selected last, which a middle
// click pastes.
std::string x_primary_text(const EnvironmentChanges &env = {});

// Puts `text` on the CLIPBOARD selection as another program copies it, for
// the app to paste: xclip offers it until another client takes the
// selection or the returned owner goes away. Fails the current test and
// returns null if the text never shows on the clipboard.
std::unique_ptr<testbed::ChildProcess>
offer_clipboard_text(const std::string &text,
                     const EnvironmentChanges &env = {});

} // namespace vortema::testing
