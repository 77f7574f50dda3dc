#pragma once

#include <string_view>

// The texts compiled into the executable byte for byte from assets/. Each is
// followed by a NUL byte, so its data() may go to a C function as a string.
namespace vortema::assets {

// The page, with the catalogue placeholder still in it.
std::string_view page_template();
std::string_view catalogue_document();
// The script that gives the page window.ipc; see page_message_channel.js.
std::string_view page_message_channel();
// The script that shows the focused field's caret and restarts its blinking;
// see src/caret/caret_restart.js.
std::string_view caret_restart();
// The script message handler that window.ipc posts to.
inline constexpr const char *message_handler_name = "ipc";

} // namespace vortema::assets
