#pragma once

namespace vortema {

// Removes what WebKit's sandbox leaves behind of this process's web
// processes: an instance folder `.flatpak/webkit-<pid>-<n>/` for each, in
// the user's runtime folder or, where there is none, the cache folder (as
// WebKit chooses), and `.flatpak/` itself once nothing else is in it.
// WebKit never removes them. The bus proxies' `webkitgtk/` folder beside it
// is shared by every WebKit program of the user and stays.
void remove_sandbox_leftovers();

} // namespace vortema
