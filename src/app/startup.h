#pragma once

namespace vortema {

// The whole life of the app: adjusts the environment, starts GTK, opens the
// window with the page and runs until it ends. Ends the process; exit
// statuses in main.cpp.
[[noreturn]] void run_app();

} // namespace vortema
