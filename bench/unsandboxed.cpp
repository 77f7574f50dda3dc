// The app's own sources with WebKit's sandbox left off, to show what the
// sandbox itself costs. The linker sends the app's call that turns the
// sandbox on here (--wrap, bench/CMakeLists.txt), and this leaves it off.

#include <webkit2/webkit2.h>

extern "C" void
__wrap_webkit_web_context_set_sandbox_enabled(WebKitWebContext *, gboolean) {}
