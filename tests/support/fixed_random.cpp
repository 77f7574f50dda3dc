// Preloaded into the real app (LD_PRELOAD) so that a draw's picks are known
// before it is made: the page's Math.random gives the numbers of
// FIXED_RANDOM_NUMBERS ("0.25,0.5,..."), one after another and round again.
// The script goes into the view's own content manager as the app first loads
// its page, before any script of the page runs.
#include <webkit2/webkit2.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

extern "C" void webkit_web_view_load_html(WebKitWebView *view,
                                          const gchar *content,
                                          const gchar *base_uri) {
  using LoadHtml = void (*)(WebKitWebView *, const gchar *, const gchar *);
  static const auto load_html =
      reinterpret_cast<LoadHtml>(dlsym(RTLD_NEXT, "webkit_web_view_load_html"));
  static bool fixed = false;
  if (const char *numbers = std::getenv("FIXED_RANDOM_NUMBERS");
      numbers != nullptr && !fixed) {
    fixed = true;
    const std::string script =
        "Math.random = ((numbers) => {\n  let next = 0;\n  return () => "
        "numbers[next++ % numbers.length];\n})([" +
        std::string(numbers) + "]);";
    g_autoptr(WebKitUserScript) fixing = webkit_user_script_new(
        script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(
        webkit_web_view_get_user_content_manager(view), fixing);
  }
  load_html(view, content, base_uri);
}
